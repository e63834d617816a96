//! Batch files: translation units that `#include` sources, written into the
//! object folder so that the compile runs there (`compile.rs`). How many,
//! and which sources each holds, is `split.rs`, by `weights.rs`.

use super::cargo_env;
use super::failure::Failure;
use super::partial;
use super::split::{batch_count, order, split};
use super::toolchain::Toolchain;
use super::weights;
use std::fs;
use std::path::{Path, PathBuf};

/// The core's sources in batches of about the same cost to compile, in the
/// order of their layers, as many as suit cargo's jobs and the compiler.
pub fn core(
    toolchain: &Toolchain,
    obj_dir: &Path,
    sources: &[PathBuf],
) -> Result<Vec<PathBuf>, Failure> {
    let mut ordered = Vec::with_capacity(sources.len());
    let mut costs = Vec::with_capacity(sources.len());
    for i in order(sources) {
        costs.push(weights::of(&sources[i]));
        ordered.push(sources[i].clone());
    }
    let runs = split(&costs, batch_count(cargo_env::jobs(), toolchain.family));
    write(obj_dir, "batch", &ordered, &runs)
}

/// Writes `<name>_<i>.cpp` for each run of `sources` (their indices) and
/// returns their paths. A batch file is rewritten only when its list
/// changes, so that an unchanged batch stays fresh.
pub fn write(
    obj_dir: &Path,
    name: &str,
    sources: &[PathBuf],
    runs: &[Vec<usize>],
) -> Result<Vec<PathBuf>, Failure> {
    if let Err(e) = fs::create_dir_all(obj_dir) {
        return Err(Failure::io("create", obj_dir, e));
    }
    let mut batches = Vec::with_capacity(runs.len());
    for (i, run) in runs.iter().enumerate() {
        let path = obj_dir.join(format!("{name}_{i}.cpp"));
        let mut text = String::new();
        for &source in run {
            text.push_str(&format!("#include \"{}\"\n", sources[source].display()));
        }
        match fs::read_to_string(&path) {
            Ok(written) if written == text => {}
            _ => partial::write(&path, &text)?,
        }
        batches.push(path);
    }
    Ok(batches)
}
