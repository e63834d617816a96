//! Which compiler the toolchain's program is, asked of the program itself:
//! it preprocesses `FAMILY_PROBE`. Any failure answers `Family::Other`, so
//! that the compile goes on without family flags and, if the program cannot
//! compile at all, fails there with its one message.

use super::toolchain::{family_of, Family, Style, Toolchain, FAMILY_PROBE};
use std::fs;
use std::path::Path;
use std::process::Stdio;

/// The toolchain with its family's flags; the probe is written into `dir`.
pub fn tune(toolchain: Toolchain, dir: &Path) -> Toolchain {
    let family = if matches!(toolchain.style, Style::Gnu) {
        ask(&toolchain, dir)
    } else {
        Family::Other
    };
    toolchain.for_family(family)
}

fn ask(toolchain: &Toolchain, dir: &Path) -> Family {
    let probe = dir.join("family.cpp");
    if fs::create_dir_all(dir).is_err() || fs::write(&probe, FAMILY_PROBE).is_err() {
        return Family::Other;
    }
    let output = toolchain
        .preprocess(&probe)
        .stdin(Stdio::null())
        .stderr(Stdio::null())
        .output();
    match output {
        Ok(out) if out.status.success() => family_of(&String::from_utf8_lossy(&out.stdout)),
        _ => Family::Other,
    }
}
