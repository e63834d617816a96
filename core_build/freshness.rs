//! When an object of the core can be kept instead of compiled again.

use std::fs;
use std::path::{Path, PathBuf};
use std::time::SystemTime;

/// An object is fresh when its stamp says it was built by the same command
/// and it is newer than every file it was built from (`deps`; none known:
/// not fresh), which are relative to the object's folder. The stamp is written only after the object is complete.
pub fn is_fresh(object: &Path, stamp: &Path, signature: &str, deps: Option<&[String]>) -> bool {
    let Some(built) = modified(object) else {
        return false;
    };
    if fs::read_to_string(stamp).ok().as_deref() != Some(signature) {
        return false;
    }
    // Relative prerequisites are relative to the folder the compiler ran in.
    let folder = object.parent().unwrap_or(Path::new(""));
    deps.is_some_and(|deps| {
        deps.iter()
            .all(|dep| modified(&folder.join(dep)).is_some_and(|t| t <= built))
    })
}

/// The prerequisites of a make-style depfile (`obj.o: a.cpp b.hpp \`).
pub fn dependencies(depfile: &str) -> Vec<String> {
    let body = depfile.split_once(": ").map_or("", |(_, rest)| rest);
    let joined = body.replace("\\\n", " ");
    let mut deps = Vec::new();
    let mut current = String::new();
    let mut chars = joined.chars().peekable();
    while let Some(c) = chars.next() {
        match c {
            '\\' if chars.peek() == Some(&' ') => current.push(chars.next().unwrap_or(' ')),
            c if c.is_whitespace() => {
                if !current.is_empty() {
                    deps.push(std::mem::take(&mut current));
                }
            }
            c => current.push(c),
        }
    }
    if !current.is_empty() {
        deps.push(current);
    }
    deps
}

/// Every source and header of the core, for a compiler that lists no
/// dependencies: the folders of the sources hold all the headers they use.
pub fn core_files(sources: &[PathBuf]) -> Vec<String> {
    let mut files: Vec<String> = Vec::new();
    // A few folders: a linear check costs less to compile than a sort.
    let mut dirs: Vec<&Path> = Vec::new();
    for dir in sources.iter().filter_map(|s| s.parent()) {
        if !dirs.contains(&dir) {
            dirs.push(dir);
        }
    }
    for dir in dirs {
        let Ok(entries) = fs::read_dir(dir) else {
            continue;
        };
        for entry in entries {
            let Ok(entry) = entry else {
                continue;
            };
            let path = entry.path();
            if path.is_file() {
                files.push(path.to_string_lossy().into_owned());
            }
        }
    }
    files
}

fn modified(path: &Path) -> Option<SystemTime> {
    fs::metadata(path).and_then(|m| m.modified()).ok()
}
