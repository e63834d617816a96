//! When an object of the core can be kept instead of compiled again.

use super::sources;
use std::fs;
use std::path::{Path, PathBuf};
use std::time::SystemTime;

/// An object is fresh when its stamp says it was built by the same command
/// and it is newer than every file it was built from (`deps`; none known:
/// not fresh), which are relative to the object's folder. The stamp is
/// written only after the object is complete.
pub fn is_fresh(object: &Path, stamp: &Path, signature: &str, deps: Option<&[String]>) -> bool {
    let (Some(built), Some(deps)) = (modified(object), deps) else {
        return false;
    };
    match fs::read_to_string(stamp) {
        Ok(recorded) if recorded == signature => {}
        _ => return false,
    }
    // Relative prerequisites are relative to the folder the compiler ran in.
    let folder = object.parent().unwrap_or(Path::new(""));
    for dep in deps {
        match modified(&folder.join(dep.as_str())) {
            Some(time) if time <= built => {}
            _ => return false,
        }
    }
    true
}

/// The prerequisites of a make-style depfile (`obj.o: a.cpp b.hpp \`): after
/// the first `: `, words split at whitespace, where `\ ` is a space within a
/// word and a backslash ending a line continues it, whether the compiler
/// ends its lines in `\n` or, as a Windows program may, in `\r\n`.
pub fn dependencies(depfile: &str) -> Vec<String> {
    let text = depfile.as_bytes();
    let mut deps = Vec::new();
    let mut at = 0;
    while at + 1 < text.len() && !(text[at] == b':' && text[at + 1] == b' ') {
        at += 1;
    }
    at += 2;
    // The escapes are ASCII, so a word is its bytes between them: still UTF-8.
    let mut word: Vec<u8> = Vec::new();
    while at < text.len() {
        let byte = text[at];
        if byte == b'\\' {
            // How many bytes the escape takes, and whether it is a space of
            // the word rather than the end of a line.
            let (length, space) = match (text.get(at + 1), text.get(at + 2)) {
                (Some(b' '), _) => (2, true),
                (Some(b'\n'), _) => (2, false),
                (Some(b'\r'), Some(b'\n')) => (3, false),
                _ => (0, false),
            };
            if length > 0 {
                if space {
                    word.push(b' ');
                } else {
                    end_word(&mut word, &mut deps);
                }
                at += length;
                continue;
            }
        }
        if byte.is_ascii_whitespace() {
            end_word(&mut word, &mut deps);
        } else {
            word.push(byte);
        }
        at += 1;
    }
    end_word(&mut word, &mut deps);
    deps
}

fn end_word(word: &mut Vec<u8>, deps: &mut Vec<String>) {
    if !word.is_empty() {
        deps.push(String::from_utf8_lossy(word).into_owned());
        word.clear();
    }
}

/// Every source and header of the core, for a compiler that lists no
/// dependencies: the folders of the sources hold all the headers they use.
pub fn core_files(sources: &[PathBuf]) -> Vec<String> {
    let mut files: Vec<String> = Vec::new();
    // A few folders: a linear check costs less to compile than a sort.
    let mut dirs: Vec<PathBuf> = Vec::new();
    for source in sources {
        let Some(dir) = source.parent() else {
            continue;
        };
        if !sources::names_one_of(dir, &dirs) {
            dirs.push(dir.to_path_buf());
        }
    }
    for dir in &dirs {
        let Ok(mut paths) = sources::entries(dir) else {
            continue;
        };
        while let Some(path) = paths.pop() {
            if path.is_file() {
                files.push(path.to_string_lossy().into_owned());
            }
        }
    }
    files
}

fn modified(path: &Path) -> Option<SystemTime> {
    match fs::metadata(path) {
        Ok(metadata) => metadata.modified().ok(),
        Err(_) => None,
    }
}
