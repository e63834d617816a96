//! How many batches the core is compiled in, and how its sources are shared
//! among them. Pure, so that it is tested with the package
//! (`split_tests.rs`).

use super::toolchain::Family;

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

/// Splits sources of these sizes (bytes), in order, into at most `count`
/// runs of about the same total size, and returns each run's indices. A
/// source goes by where its middle falls, so that each run gets a fair
/// share; no run is empty.
pub fn split(sizes: &[usize], count: usize) -> Vec<Vec<usize>> {
    let mut total = 0;
    for &size in sizes {
        total += size.max(1);
    }
    let count = count.min(sizes.len()).max(1);
    let mut runs: Vec<Vec<usize>> = Vec::with_capacity(count);
    for _ in 0..count {
        runs.push(Vec::new());
    }
    let mut before = 0;
    for (i, &size) in sizes.iter().enumerate() {
        let size = size.max(1);
        let middle = before + size / 2;
        let run = middle * count / total.max(1);
        runs[run.min(count - 1)].push(i);
        before += size;
    }
    let mut kept = Vec::with_capacity(count);
    for run in runs {
        if !run.is_empty() {
            kept.push(run);
        }
    }
    kept
}
