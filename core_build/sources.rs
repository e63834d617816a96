//! Which C++ files are compiled: the `.cpp` files under a folder.

use super::failure::Failure;
use std::ffi::OsStr;
use std::fs;
use std::io;
use std::path::{Path, PathBuf};

/// The core that the plug-in links: `host/` and `src/`, in a stable order.
/// (The host of the tests and tools, `standalone/`, is beside `host/`.)
pub fn core(root: &Path) -> Result<Vec<PathBuf>, Failure> {
    let mut sources = collect(&root.join("host"), &[])?;
    let mut more = collect(&root.join("src"), &[])?;
    while let Some(source) = more.pop() {
        insert_sorted(&mut sources, source);
    }
    Ok(sources)
}

/// The `.cpp` files under `dir`, sorted, leaving out the files and folders
/// of the names in `skip` directly under `dir`.
pub fn collect(dir: &Path, skip: &[&str]) -> Result<Vec<PathBuf>, Failure> {
    // Spelled as `read_dir` spells what it finds in `dir`, so that they are
    // the same paths on every platform.
    let mut skipped = Vec::with_capacity(skip.len());
    for name in skip {
        skipped.push(dir.join(*name));
    }
    let mut found = Vec::new();
    let mut pending = Vec::new();
    pending.push(dir.to_path_buf());
    while let Some(dir) = pending.pop() {
        let mut paths = match entries(&dir) {
            Ok(paths) => paths,
            Err(e) => return Err(Failure::io("read", &dir, e)),
        };
        // Taken from the end: what is found is sorted as it is inserted.
        while let Some(path) = paths.pop() {
            if names_one_of(&path, &skipped) {
                continue;
            }
            if path.is_dir() {
                pending.push(path);
            } else if path.extension() == Some(OsStr::new("cpp")) {
                insert_sorted(&mut found, path);
            }
        }
    }
    Ok(found)
}

/// The files and folders in `dir`, each spelled as `dir` joined with its
/// name, in no particular order; those that cannot be read are left out.
/// (Their callers take them with `pop`, which compiles to less than a
/// `for` over the list.)
pub fn entries(dir: &Path) -> io::Result<Vec<PathBuf>> {
    let mut paths = Vec::new();
    for entry in fs::read_dir(dir)? {
        let Ok(entry) = entry else {
            continue;
        };
        paths.push(entry.path());
    }
    Ok(paths)
}

/// Whether `path` is spelled as one of `paths`: for paths joined alike onto
/// the same folder, as the build's are, the same as comparing their
/// components, with less code to compile.
pub fn names_one_of(path: &Path, paths: &[PathBuf]) -> bool {
    for other in paths {
        if other.as_os_str() == path.as_os_str() {
            return true;
        }
    }
    false
}

/// Inserts `path` where it sorts by its spelling: for a few dozen files,
/// less code to compile than a sort.
fn insert_sorted(list: &mut Vec<PathBuf>, path: PathBuf) {
    let mut at = list.len();
    while at > 0 && list[at - 1].as_os_str() > path.as_os_str() {
        at -= 1;
    }
    list.insert(at, path);
}
