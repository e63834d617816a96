//! Compiles batch files into objects beside them. A batch is compiled again
//! only when one of its sources, a header they include, or the compile
//! command changed.
//!
//! As many compilers run at once as cargo runs jobs. They are child
//! processes waited for in turn, with no thread of our own: threads and
//! locks are generic code for the build script's own compile, which every
//! clean build waits for before the first batch starts.

use super::cargo_env;
use super::failure::{self, Failure, Failures};
use super::toolchain::Toolchain;
use super::{freshness, partial};
use std::fs::{self, File};
use std::path::{Path, PathBuf};
use std::process::{Child, Stdio};

/// Compiles the batches that are not fresh and returns the objects in batch
/// order. `sources` are every file the batches include.
pub fn all(
    toolchain: &Toolchain,
    batches: &[PathBuf],
    sources: &[PathBuf],
) -> Result<Vec<PathBuf>, Failure> {
    let jobs = cargo_env::jobs();
    let mut objects = Vec::with_capacity(batches.len());
    let mut running: Vec<Running> = Vec::with_capacity(jobs.min(batches.len()));
    let mut failures = Failures::new();
    // Waited for in the order they started, which `diagnose` counts on.
    for batch in batches {
        let object = batch.with_extension(toolchain.object_extension());
        if running.len() >= jobs {
            if let Err(failure) = running.remove(0).finish() {
                failures.add(failure);
            }
        }
        match start(toolchain, batch, &object, sources) {
            Ok(Some(compile)) => running.push(compile),
            Ok(None) => {}
            Err(failure) => failures.add(failure),
        }
        objects.push(object);
    }
    while !running.is_empty() {
        if let Err(failure) = running.remove(0).finish() {
            failures.add(failure);
        }
    }
    match failure::diagnose(toolchain, failures) {
        None => Ok(objects),
        Some(failure) => Err(failure),
    }
}

/// A compile under way: its output goes to a log beside the object, so that
/// no pipe fills while another compile is waited for.
struct Running {
    child: Child,
    batch: PathBuf,
    object: PathBuf,
    partial: PathBuf,
    log: PathBuf,
    stamp: PathBuf,
    signature: String,
}

/// Starts the compile of `batch` unless its object is fresh.
fn start(
    toolchain: &Toolchain,
    batch: &Path,
    object: &Path,
    sources: &[PathBuf],
) -> Result<Option<Running>, Failure> {
    let depfile = object.with_extension("d");
    let stamp = object.with_extension("cmd");
    let signature = toolchain.command_line();
    let deps = if !toolchain.writes_depfile() {
        // Without a depfile, any file of the sources' folders may be one the
        // batch reads.
        Some(freshness::core_files(sources))
    } else if let Ok(depfile) = fs::read_to_string(&depfile) {
        Some(freshness::dependencies(&depfile))
    } else {
        None
    };
    if freshness::is_fresh(object, &stamp, &signature, deps.as_deref()) {
        return Ok(None);
    }
    // Not fresh from here on, whatever happens to this compile.
    let _ = fs::remove_file(&stamp);
    let partial = partial::temporary(object);
    let _ = fs::remove_file(&partial);
    let log = object.with_extension("log");
    let out = match File::create(&log) {
        Ok(out) => out,
        Err(e) => return Err(Failure::io("create", &log, e)),
    };
    let err = match out.try_clone() {
        Ok(err) => err,
        Err(e) => return Err(Failure::io("open", &log, e)),
    };
    let spawned = toolchain
        .compile(
            Path::new(batch.file_name().expect("a batch file")),
            &partial,
            &depfile,
        )
        // Run from the batch's folder and named by its file name alone, so
        // that the object does not depend on where the target folder is.
        .current_dir(batch.parent().expect("batches live in a folder"))
        .stdin(Stdio::null())
        .stdout(out)
        .stderr(err)
        .spawn();
    let child = match spawned {
        Ok(child) => child,
        Err(error) => {
            let _ = fs::remove_file(&log);
            return Err(Failure::Spawn {
                program: toolchain.compiler[0].clone(),
                error,
            });
        }
    };
    Ok(Some(Running {
        child,
        batch: batch.to_path_buf(),
        object: object.to_path_buf(),
        partial,
        log,
        stamp,
        signature,
    }))
}

impl Running {
    /// Waits for the compile; a complete object gets its name and stamp.
    fn finish(mut self) -> Result<(), Failure> {
        let status = match self.child.wait() {
            Ok(status) => status,
            Err(e) => return Err(Failure::io("wait for the compile of", &self.batch, e)),
        };
        let output = match fs::read(&self.log) {
            Ok(output) => output,
            Err(_) => Vec::new(),
        };
        let _ = fs::remove_file(&self.log);
        let output = String::from_utf8_lossy(&output).into_owned();
        if !status.success() || !self.partial.is_file() {
            let _ = fs::remove_file(&self.partial);
            return Err(Failure::Compile {
                batch: self.batch,
                status,
                output,
            });
        }
        // Warnings stay in the build script's log (`cargo build -vv`): the
        // core builds clean with the supported compilers, and a user cannot
        // act on them.
        eprint!("{output}");
        partial::rename(&self.partial, &self.object)?;
        partial::write(&self.stamp, &self.signature)
    }
}
