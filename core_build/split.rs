//! How many batches the core is compiled in, and how its sources are shared
//! among them. Pure, so that it is tested with the package
//! (`split_tests.rs`).

use super::toolchain::Family;
use std::path::{Path, PathBuf};

/// Batches for cargo's `jobs` and the compiler's `family`: four, or two for
/// g++ below four jobs. Every batch instantiates and optimises the same
/// templates again, so with g++ (11 and 12) two batches take 3.5 % fewer
/// instructions to compile than four, and no expansion takes more. Below
/// four jobs, four batches wait for each other and end no sooner than two;
/// from four, they halve the wall time. clang inlines more across the
/// sources of a bigger unit, so that two batches cost it 7 % more than four.
/// The count stops at four, so that a bigger machine spends no more, and a
/// new `-j` rebuilds the core only when it crosses four.
pub fn batch_count(jobs: usize, family: Family) -> usize {
    if family == Family::Gcc && jobs < 4 {
        2
    } else {
        4
    }
}

/// The core's folders in the order that their sources are batched: each
/// layer beside those it calls most, so that a batch holds a caller with
/// the small functions it calls, which the compiler inlines only within a
/// batch. The boundary converts every token of an expansion, so it follows
/// the tokens rather than closing the host's layers: in one batch with
/// them, the shape of 250 blocks takes 8 % fewer instructions and the
/// others up to 2 % fewer. Sorted by path, the boundary went with the base
/// and the tokens with the entries.
const LAYERS: &[&str] = &[
    "host/base",
    "host/tokens",
    "host/boundary",
    "host/quote",
    "host/text",
    "host/syntax",
    "src",
];

/// The indices of `sources` in the order of their layers (`LAYERS`: the
/// nearest folder above a source that names one), each layer's in their
/// own order, and the sources of none last.
pub fn order(sources: &[PathBuf]) -> Vec<usize> {
    let mut ranks = Vec::with_capacity(sources.len());
    for source in sources {
        ranks.push(layer(source));
    }
    let mut order: Vec<usize> = Vec::with_capacity(sources.len());
    for i in 0..sources.len() {
        let mut at = order.len();
        while at > 0 && ranks[order[at - 1]] > ranks[i] {
            at -= 1;
        }
        order.insert(at, i);
    }
    order
}

/// Where `source`'s layer is in `LAYERS`, or past the end.
fn layer(source: &Path) -> usize {
    let mut folder = source.parent();
    while let Some(dir) = folder {
        let mut rank = 0;
        while rank < LAYERS.len() {
            if dir.ends_with(LAYERS[rank]) {
                return rank;
            }
            rank += 1;
        }
        folder = dir.parent();
    }
    LAYERS.len()
}

/// Splits sources of these weights (what each costs to compile, by
/// `weights.rs`), in order, into at most `count` runs of about the same
/// total weight, and returns each run's indices. A source goes by where its
/// middle falls, so that each run gets a fair share; no run is empty.
pub fn split(weights: &[usize], count: usize) -> Vec<Vec<usize>> {
    let mut total = 0;
    for &weight in weights {
        total += weight.max(1);
    }
    let count = count.min(weights.len()).max(1);
    let mut runs: Vec<Vec<usize>> = Vec::with_capacity(count);
    for _ in 0..count {
        runs.push(Vec::new());
    }
    let mut before = 0;
    for (i, &weight) in weights.iter().enumerate() {
        let weight = weight.max(1);
        let middle = before + weight / 2;
        let run = middle * count / total.max(1);
        runs[run.min(count - 1)].push(i);
        before += weight;
    }
    let mut kept = Vec::with_capacity(count);
    for run in runs {
        if !run.is_empty() {
            kept.push(run);
        }
    }
    kept
}
