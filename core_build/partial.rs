//! Outputs are written under a temporary name and renamed once complete, so
//! that an interrupted build leaves nothing a later one takes as fresh.

use super::failure::Failure;
use std::fs;
use std::path::{Path, PathBuf};

/// Where `path` is written before it is complete: beside it, its name with
/// `.partial` after it (the paths are files the build names, so that the
/// name is the end of the path).
pub fn temporary(path: &Path) -> PathBuf {
    let mut name = path.as_os_str().to_os_string();
    name.push(".partial");
    PathBuf::from(name)
}

pub fn write(path: &Path, text: &str) -> Result<(), Failure> {
    let partial = temporary(path);
    match fs::write(&partial, text) {
        Ok(()) => rename(&partial, path),
        Err(e) => Err(Failure::io("write", &partial, e)),
    }
}

/// Gives the complete `partial` its final name.
pub fn rename(partial: &Path, path: &Path) -> Result<(), Failure> {
    match fs::rename(partial, path) {
        Ok(()) => Ok(()),
        Err(e) => Err(Failure::io("rename", partial, e)),
    }
}
