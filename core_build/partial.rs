//! Outputs are written under a temporary name and renamed once complete, so
//! that an interrupted build leaves nothing a later one takes as fresh.

use super::failure::Failure;
use std::fs;
use std::path::{Path, PathBuf};

/// Where `path` is written before it is complete.
pub fn temporary(path: &Path) -> PathBuf {
    let mut name = path.file_name().unwrap_or_default().to_os_string();
    name.push(".partial");
    path.with_file_name(name)
}

pub fn write(path: &Path, text: &str) -> Result<(), Failure> {
    let partial = temporary(path);
    fs::write(&partial, text).map_err(|e| Failure::io("write", &partial, e))?;
    rename(&partial, path)
}

/// Gives the complete `partial` its final name.
pub fn rename(partial: &Path, path: &Path) -> Result<(), Failure> {
    fs::rename(partial, path).map_err(|e| Failure::io("rename", partial, e))
}
