//! Batch files: translation units that `#include` sources, written into the
//! object folder so that the compile runs there (`compile.rs`).
//!
//! The core is compiled in a fixed number of batches: every user pays a
//! clean build, and each batch instantiates and optimises the same templates
//! again, so fewer batches cost less CPU. The count does not follow `-j`, so
//! a bigger machine spends no more and a new `-j` rebuilds nothing.

use super::failure::Failure;
use super::partial;
use super::split::split;
use std::fs;
use std::path::{Path, PathBuf};

/// Batches of the core. Two keep both CPUs of a small CI runner busy and
/// four shorten the wall time on a bigger one; each batch costs its share of
/// headers and templates again (a clean debug build, CPU: 4 batches 19 s,
/// 6: 25 s, 8: 28 s on a loaded machine). More batches also let g++ inline a
/// little more, as its growth limits apply per unit: 8 batches give
/// expansions 3.7 % fewer instructions than 4 (bench/expansion_instructions.sh).
const BATCHES: usize = 4;

/// The core's sources in `BATCHES` batches of about the same size.
pub fn core(obj_dir: &Path, sources: &[PathBuf]) -> Result<Vec<PathBuf>, Failure> {
    let mut sizes = Vec::with_capacity(sources.len());
    for source in sources {
        sizes.push(fs::metadata(source).map_or(1, |m| m.len()));
    }
    let mut runs: Vec<Vec<&PathBuf>> = Vec::new();
    for run in split(&sizes, BATCHES) {
        let mut batch = Vec::with_capacity(run.len());
        for i in run {
            batch.push(&sources[i]);
        }
        runs.push(batch);
    }
    write(obj_dir, "batch", &runs)
}

/// Writes `<name>_<i>.cpp` for each run of sources and returns their paths. A batch file is rewritten only when
/// its list changes, so that an unchanged batch stays fresh.
pub fn write(obj_dir: &Path, name: &str, runs: &[Vec<&PathBuf>]) -> Result<Vec<PathBuf>, Failure> {
    fs::create_dir_all(obj_dir).map_err(|e| Failure::io("create", obj_dir, e))?;
    let mut batches = Vec::new();
    for (i, run) in runs.iter().enumerate() {
        let path = obj_dir.join(format!("{name}_{i}.cpp"));
        let mut text = String::new();
        for source in run {
            text.push_str(&format!("#include \"{}\"\n", source.display()));
        }
        if fs::read_to_string(&path).ok().as_deref() != Some(text.as_str()) {
            partial::write(&path, &text)?;
        }
        batches.push(path);
    }
    Ok(batches)
}
