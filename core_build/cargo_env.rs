//! What cargo tells a build script, and the toolchain its environment picks.

use super::family;
use super::toolchain::{self, Target, Toolchain};
use std::env;
use std::ffi::OsString;
use std::fmt::Display;
use std::path::{Path, PathBuf};

pub fn var(name: &str) -> String {
    match env::var(name) {
        Ok(value) => value,
        Err(_) => panic!("cargo sets {name} for build scripts"),
    }
}

pub fn out_dir() -> PathBuf {
    PathBuf::from(var("OUT_DIR"))
}

/// Where the compiler is tried out: the family probe, and the probe that
/// tells why a compile failed.
pub fn probe_dir() -> PathBuf {
    out_dir().join("probe")
}

/// The cargo that runs this script.
pub fn cargo() -> OsString {
    env::var_os("CARGO").unwrap_or_else(|| OsString::from("cargo"))
}

/// How many jobs cargo runs at once (`NUM_JOBS`, from `-j`), at least 1.
pub fn jobs() -> usize {
    leading_number(env::var("NUM_JOBS").unwrap_or_default().as_bytes()).max(1)
}

/// The number that `text` starts with, 0 if none: cargo's numbers are plain
/// digits, and reading them so compiles to less than `str::parse`.
pub fn leading_number(text: &[u8]) -> usize {
    let mut number = 0usize;
    for &byte in text {
        if !byte.is_ascii_digit() {
            break;
        }
        number = number
            .saturating_mul(10)
            .saturating_add(usize::from(byte - b'0'));
    }
    number
}

/// Prints a line that tells cargo something: `directive` (`cargo:...=`)
/// then `value`. One `println!` for every such line.
pub fn tell(directive: &str, value: &dyn Display) {
    println!("{directive}{value}");
}

/// Runs the script again when anything under these paths of `root` changes.
pub fn watch(root: &Path, paths: &[&str]) {
    for path in paths {
        tell("cargo:rerun-if-changed=", &root.join(*path).display());
    }
}

/// The toolchain for the machine whose triple is in `triple_var` (`HOST` for
/// the plug-in, which runs inside the compiler; `TARGET` for a program),
/// with `root` as the folder the core's `#include`s start from, tuned to the
/// compiler's family. Every variable consulted reruns the script when it
/// changes.
pub fn toolchain(root: &Path, triple_var: &str) -> Toolchain {
    let triple = var(triple_var);
    let os = var("CARGO_CFG_TARGET_OS");
    let target_env = env::var("CARGO_CFG_TARGET_ENV").unwrap_or_default();
    let vendor = env::var("CARGO_CFG_TARGET_VENDOR").unwrap_or_default();
    let features = env::var("CARGO_CFG_TARGET_FEATURE").unwrap_or_default();
    let target = Target {
        triple: &triple,
        os: &os,
        env: &target_env,
        vendor: &vendor,
        features: &features,
    };
    let toolchain = toolchain::select(
        &target,
        &|name| env::var(name).ok(),
        &|path| Path::new(path).is_file(),
        root,
        &env::var("OPT_LEVEL").unwrap_or_default(),
    );
    #[cfg(windows)]
    let toolchain = in_visual_studio(toolchain, &triple);
    for var in &toolchain.watched {
        tell("cargo:rerun-if-env-changed=", var);
    }
    family::tune(toolchain, &probe_dir())
}

/// On a Windows host, the default `cl.exe` in an installed Visual Studio's
/// developer prompt where the shell is none (`visual_studio.rs`).
#[cfg(windows)]
fn in_visual_studio(mut toolchain: Toolchain, triple: &str) -> Toolchain {
    use std::os::windows::process::CommandExt;
    use std::process::{Command, Stdio};
    // A command line as written: `cmd /c` takes its quotes as they stand.
    let run = |program: &str, line: &str| {
        let out = Command::new(program)
            .raw_arg(line)
            .stdin(Stdio::null())
            .stderr(Stdio::null())
            .output()
            .ok()?;
        if out.status.success() {
            Some(out.stdout)
        } else {
            None
        }
    };
    let arch = match triple.split_once('-') {
        Some((arch, _)) => arch,
        None => triple,
    };
    super::visual_studio::locate(
        &mut toolchain,
        arch,
        env::consts::ARCH,
        &|name| env::var(name).ok(),
        &|path| Path::new(path).is_file(),
        &run,
    );
    toolchain
}
