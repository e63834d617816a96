//! How many batches the core is compiled in, and how its sources are shared
//! among them. Pure, so that it is tested with the adapter
//! (`split_tests.rs`).

use super::toolchain::Family;

/// Batches for cargo's `jobs` and the compiler's `family`: four, or two for
/// g++ below four jobs. Every batch instantiates and optimises the same
/// templates again, so with g++ (11 and 12) two batches take 6 % fewer
/// instructions to compile than four, and no expansion takes more. Below
/// four jobs, four batches wait for each other and end no sooner than two;
/// from four, they halve the wall time. clang inlines more across the
/// sources of a bigger unit, so that two batches cost it 8 % more than four.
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
pub fn split(sizes: &[u64], count: usize) -> Vec<Vec<usize>> {
    let sizes: Vec<u64> = sizes.iter().map(|&s| s.max(1)).collect();
    let total: u64 = sizes.iter().sum();
    let count = count.min(sizes.len()).max(1);
    let mut runs = vec![Vec::new(); count];
    let mut before = 0;
    for (i, size) in sizes.iter().enumerate() {
        let middle = before + size / 2;
        let run = (middle * count as u64 / total.max(1)) as usize;
        runs[run.min(count - 1)].push(i);
        before += size;
    }
    runs.retain(|r| !r.is_empty());
    runs
}
