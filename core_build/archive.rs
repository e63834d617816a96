//! The static library of the objects, the same bytes from build to build.

use super::failure::{self, Failure};
use super::partial;
use super::toolchain::{words, Toolchain};
use std::fs;
use std::path::{Path, PathBuf};

/// Archives `objects` as the library `name` in `dir` and returns its path.
pub fn write(
    toolchain: &Toolchain,
    dir: &Path,
    name: &str,
    objects: &[PathBuf],
) -> Result<PathBuf, Failure> {
    let library = dir.join(toolchain.library_file(name));
    // A new archive every time (an archiver adds to an existing one), under
    // a temporary name, so that objects of deleted sources do not linger.
    let partial = partial::temporary(&library);
    let _ = fs::remove_file(&partial);
    let output = match toolchain.archive(&partial, objects).output() {
        Ok(output) => output,
        Err(error) => {
            return Err(Failure::Spawn {
                program: toolchain.archiver[0].clone(),
                error,
            })
        }
    };
    if !output.status.success() || !partial.is_file() {
        let _ = fs::remove_file(&partial);
        return Err(Failure::Archive {
            program: words(&toolchain.archiver),
            output: failure::said(&output),
        });
    }
    partial::rename(&partial, &library)?;
    Ok(library)
}
