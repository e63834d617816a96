//! Which C++ files are compiled: the `.cpp` files under a folder.

use super::failure::Failure;
use std::fs;
use std::path::{Path, PathBuf};

/// The core that the plug-in links: `host/` without `host/standalone/` (the
/// host of the tests and tools), and `src/`, in a stable order.
pub fn core(root: &Path) -> Result<Vec<PathBuf>, Failure> {
    let mut sources = collect(&root.join("host"), &[root.join("host/standalone")])?;
    for source in collect(&root.join("src"), &[])? {
        insert_sorted(&mut sources, source);
    }
    Ok(sources)
}

/// The `.cpp` files under `dir`, sorted, leaving out the files and folders
/// in `skip`.
pub fn collect(dir: &Path, skip: &[PathBuf]) -> Result<Vec<PathBuf>, Failure> {
    let mut found = Vec::new();
    let mut pending = vec![dir.to_path_buf()];
    while let Some(dir) = pending.pop() {
        let entries = fs::read_dir(&dir).map_err(|e| Failure::io("read", &dir, e))?;
        for entry in entries {
            let Ok(entry) = entry else {
                continue;
            };
            let path = entry.path();
            if skip.contains(&path) {
                continue;
            }
            if path.is_dir() {
                pending.push(path);
            } else if path.extension().is_some_and(|e| e == "cpp") {
                insert_sorted(&mut found, path);
            }
        }
    }
    Ok(found)
}

/// Inserts `path` where it sorts: for a few dozen files, less code to
/// compile than a sort.
fn insert_sorted(list: &mut Vec<PathBuf>, path: PathBuf) {
    let at = match list.binary_search(&path) {
        Ok(at) | Err(at) => at,
    };
    list.insert(at, path);
}
