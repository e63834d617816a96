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
    let sizes: Vec<u64> = sources
        .iter()
        .map(|s| fs::metadata(s).map_or(1, |m| m.len()))
        .collect();
    let runs: Vec<Vec<&PathBuf>> = split(&sizes, BATCHES)
        .into_iter()
        .map(|run| run.into_iter().map(|i| &sources[i]).collect())
        .collect();
    write(obj_dir, "batch", &runs)
}

/// Writes `<name>_<i>.cpp` for each run of sources and returns their paths. A batch file is rewritten only when
/// its list changes, so that an unchanged batch stays fresh.
pub fn write(obj_dir: &Path, name: &str, runs: &[Vec<&PathBuf>]) -> Result<Vec<PathBuf>, Failure> {
    fs::create_dir_all(obj_dir).map_err(|e| Failure::io("create", obj_dir, e))?;
    let mut batches = Vec::new();
    for (i, run) in runs.iter().enumerate() {
        let path = obj_dir.join(format!("{name}_{i}.cpp"));
        let text: String = run
            .iter()
            .map(|s| format!("#include \"{}\"\n", s.display()))
            .collect();
        if fs::read_to_string(&path).ok().as_deref() != Some(text.as_str()) {
            partial::write(&path, &text)?;
        }
        batches.push(path);
    }
    Ok(batches)
}
