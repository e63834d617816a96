//! Compiles batch files into objects beside them. A batch is compiled again
//! only when one of its sources, a header they include, or the compile
//! command changed.

use super::failure::{self, Failure};
use super::toolchain::Toolchain;
use super::{freshness, partial, pool};
use std::fs;
use std::path::{Path, PathBuf};

/// Compiles the batches that are not fresh, several at once, and returns the
/// objects in batch order. `sources` are every file the batches include.
pub fn all(
    toolchain: &Toolchain,
    batches: &[PathBuf],
    sources: &[PathBuf],
) -> Result<Vec<PathBuf>, Failure> {
    let mut objects = Vec::with_capacity(batches.len());
    for batch in batches {
        let stem = batch.file_stem().unwrap().to_string_lossy();
        objects.push(batch.with_file_name(toolchain.object_name(&stem)));
    }
    let failures = pool::run(batches.len(), &|i| {
        one(toolchain, &batches[i], &objects[i], sources)
    });
    if failures.is_empty() {
        Ok(objects)
    } else {
        Err(failure::diagnose(toolchain, failures))
    }
}

fn one(
    toolchain: &Toolchain,
    batch: &Path,
    object: &Path,
    sources: &[PathBuf],
) -> Result<(), Failure> {
    let depfile = object.with_extension("d");
    let stamp = object.with_extension("cmd");
    let signature = toolchain.command_line();
    let deps = if toolchain.writes_depfile() {
        fs::read_to_string(&depfile)
            .ok()
            .map(|d| freshness::dependencies(&d))
    } else {
        // Without a depfile, any file of the sources' folders may be one the
        // batch reads.
        Some(freshness::core_files(sources))
    };
    if freshness::is_fresh(object, &stamp, &signature, deps.as_deref()) {
        return Ok(());
    }
    // Not fresh from here on, whatever happens to this compile.
    let _ = fs::remove_file(&stamp);
    let partial = partial::temporary(object);
    let _ = fs::remove_file(&partial);
    let output = toolchain
        .compiler_command()
        // Run from the batch's folder and named by its file name alone, so
        // that the object does not depend on where the target folder is.
        .current_dir(batch.parent().expect("batches live in a folder"))
        .args(toolchain.compile_args(
            Path::new(batch.file_name().expect("a batch file")),
            &partial,
            &depfile,
        ))
        .output()
        .map_err(|e| Failure::Spawn {
            program: toolchain.compiler[0].clone(),
            error: e,
        })?;
    let stderr = String::from_utf8_lossy(&output.stderr).into_owned();
    if !output.status.success() || !partial.is_file() {
        let _ = fs::remove_file(&partial);
        let mut text = stderr;
        text.push_str(&String::from_utf8_lossy(&output.stdout));
        return Err(Failure::Compile {
            batch: batch.to_path_buf(),
            status: output.status,
            output: text,
        });
    }
    // Warnings stay in the build script's log (`cargo build -vv`): the core
    // builds clean with the supported compilers, and a user cannot act on them.
    eprint!("{stderr}");
    partial::rename(&partial, object)?;
    partial::write(&stamp, &signature)
}
