//! How sources are shared among batches, as a table. Run by the adapter's
//! `cargo test`, since a build script has no tests of its own.

use super::split::{batch_count, split};
use super::toolchain::Family;

#[test]
fn runs_are_in_order_of_fair_size_and_never_empty() {
    let cases: &[(&str, &[usize], usize, &[&[usize]])] = &[
        (
            "equal sizes",
            &[5; 8],
            4,
            &[&[0, 1], &[2, 3], &[4, 5], &[6, 7]],
        ),
        (
            "uneven sizes",
            &[10, 30, 10, 10, 10, 30],
            2,
            &[&[0, 1, 2], &[3, 4, 5]],
        ),
        (
            "fewer sources than batches",
            &[7, 7, 7],
            4,
            &[&[0], &[1], &[2]],
        ),
        // It goes where its middle falls; the runs it spans stay out.
        (
            "one source outweighs the rest",
            &[100, 1, 1, 1, 1],
            4,
            &[&[0], &[1, 2, 3, 4]],
        ),
        ("empty files weigh a byte", &[0, 0], 2, &[&[0], &[1]]),
        ("no sources", &[], 4, &[]),
    ];
    for (name, sizes, count, want) in cases {
        let want: Vec<Vec<usize>> = want.iter().map(|r| r.to_vec()).collect();
        assert_eq!(split(sizes, *count), want, "{name}");
    }
}

#[test]
fn two_batches_for_g_plus_plus_below_four_jobs_and_never_more_than_four() {
    let cases = [
        (1, Family::Gcc, 2),
        (3, Family::Gcc, 2),
        (4, Family::Gcc, 4),
        (64, Family::Gcc, 4),
        (2, Family::Other, 4),
        (64, Family::Other, 4),
    ];
    for (jobs, family, want) in cases {
        assert_eq!(batch_count(jobs, family), want, "{jobs} jobs, {family:?}");
    }
}
