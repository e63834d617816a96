//! How sources are shared among batches, as tables, and the weights of the
//! core's sources against this checkout. Run by the adapter's `cargo test`,
//! since a build script has no tests of its own.

use super::sources;
use super::split::{batch_count, order, split};
use super::toolchain::Family;
use super::weights::{self, listed, listed_names};
use std::fs;
use std::path::{Path, PathBuf};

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

#[test]
fn sources_go_by_layer_and_keep_their_order_within_one() {
    let cases: &[(&str, &[&str], &[usize])] = &[
        (
            "the boundary after the tokens, the entries last",
            &[
                "/pkg/host/base/vec.cpp",
                "/pkg/host/boundary/bridge.cpp",
                "/pkg/host/syntax/path.cpp",
                "/pkg/host/text/scanner.cpp",
                "/pkg/host/tokens/token.cpp",
                "/pkg/src/entry/item_fn.cpp",
                "/pkg/src/lib.cpp",
            ],
            &[0, 4, 1, 3, 2, 5, 6],
        ),
        (
            "the nearest folder that names a layer decides",
            &[
                "/home/src/pkg/host/text/b.cpp",
                "/home/src/pkg/host/base/z.cpp",
                "/home/src/pkg/host/syntax/more/a.cpp",
                "/home/src/pkg/src/a.cpp",
                "/home/src/pkg/host/base/a.cpp",
            ],
            &[1, 4, 0, 2, 3],
        ),
        (
            "a source of no layer goes last",
            &[
                "/pkg/extra/a.cpp",
                "/pkg/src/b.cpp",
                "/pkg/host/quote/c.cpp",
            ],
            &[2, 1, 0],
        ),
        ("no sources", &[], &[]),
    ];
    for (name, paths, want) in cases {
        let sources: Vec<PathBuf> = paths.iter().map(PathBuf::from).collect();
        assert_eq!(order(&sources), want.to_vec(), "{name}");
    }
}

/// The core's sources of this checkout, from the package's root.
fn core_sources() -> Vec<PathBuf> {
    let root = Path::new(env!("CARGO_MANIFEST_DIR"));
    sources::core(root).ok().expect("the core's sources")
}

#[test]
fn every_core_source_has_a_weight_and_every_weight_a_source() {
    let core = core_sources();
    for source in &core {
        assert!(
            listed(source).is_some(),
            "{} has no weight in core_build/weights.rs: run bench/core_weights.py",
            source.display()
        );
    }
    for name in listed_names() {
        assert!(
            core.iter().any(|source| source.ends_with(name)),
            "core_build/weights.rs weighs {name}, which is no core source"
        );
    }
}

#[test]
fn a_source_the_table_does_not_list_weighs_a_nineteenth_of_its_bytes() {
    let dir = std::env::temp_dir().join(format!("vireo_weights_{}", std::process::id()));
    let _ = fs::remove_dir_all(&dir);
    fs::create_dir_all(dir.join("host/syntax")).unwrap();
    fs::write(dir.join("host/syntax/path.cpp"), "").unwrap();
    fs::write(dir.join("host/syntax/new_reader.cpp"), [b' '; 2800]).unwrap();
    let cases = [
        ("host/syntax/path.cpp", 202),
        ("host/syntax/new_reader.cpp", 147),
        ("host/syntax/missing.cpp", 1),
    ];
    for (name, want) in cases {
        assert_eq!(weights::of(&dir.join(name)), want, "{name}");
    }
    let _ = fs::remove_dir_all(&dir);
}

// In one batch, the boundary's conversion of every token inlines the
// tokens' constructors (8 % of the instructions of a body of 250 blocks).
#[test]
fn the_boundary_shares_a_batch_with_the_tokens_in_two_batches_and_in_four() {
    let core = core_sources();
    let ordered = order(&core);
    let mut costs = Vec::new();
    for &i in &ordered {
        costs.push(weights::of(&core[i]));
    }
    let batch_of = |runs: &[Vec<usize>], name: &str| {
        for (batch, run) in runs.iter().enumerate() {
            for &at in run {
                if core[ordered[at]].ends_with(name) {
                    return batch;
                }
            }
        }
        panic!("{name} is in no batch");
    };
    for count in [2, 4] {
        let runs = split(&costs, count);
        assert_eq!(
            batch_of(&runs, "host/boundary/bridge.cpp"),
            batch_of(&runs, "host/tokens/token.cpp"),
            "{count} batches"
        );
    }
}
