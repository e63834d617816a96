//! Compiles the C++ of vireo-expand into one static library that the Rust
//! main links: the plug-in's core, in the plug-in's batches, and the
//! standalone host and tools/expand/ (without the CMake main), one unit a
//! file, as they are not written to share one. The build is the plug-in's
//! (`core_build/`).

#[path = "../../core_build/mod.rs"]
mod core_build;

use core_build::failure::{self, Failure};
use core_build::{archive, batches, cargo_env, compile, link, sources};
use std::io;
use std::path::{Path, PathBuf};
use std::process::ExitCode;

const LIBRARY: &str = "vireo_expand";

fn main() -> ExitCode {
    failure::finish(build())
}

fn build() -> Result<(), Failure> {
    let manifest = PathBuf::from(cargo_env::var("CARGO_MANIFEST_DIR"));
    // Two folders up by name, not by `canonicalize`: on Windows that gives
    // the verbatim form (`\\?\C:\...`), which the C++ compilers cannot open.
    let root = match manifest.parent().and_then(Path::parent) {
        Some(root) if root.join("host").is_dir() => root.to_path_buf(),
        _ => {
            let missing = io::Error::new(io::ErrorKind::NotFound, "no host/ two folders up");
            return Err(Failure::io("find the repository above", &manifest, missing));
        }
    };
    cargo_env::watch(
        &root,
        &["host", "src", "standalone", "tools/expand", "core_build"],
    );
    // The viewer runs where it is installed: the target.
    let toolchain = cargo_env::toolchain(&root, "TARGET");
    let out_dir = cargo_env::out_dir();
    let obj_dir = out_dir.join("obj");

    let core = sources::core(&root)?;
    let mut own = sources::collect(&root.join("standalone"), &[])?;
    own.extend(sources::collect(&root.join("tools/expand"), &["main.cpp"])?);
    let mut units = batches::core(&toolchain, &obj_dir, &core)?;
    let mut one_each = Vec::with_capacity(own.len());
    for i in 0..own.len() {
        one_each.push(vec![i]);
    }
    units.extend(batches::write(&obj_dir, "unit", &own, &one_each)?);

    let all: Vec<PathBuf> = core.into_iter().chain(own).collect();
    let objects = compile::all(&toolchain, &units, &all)?;
    archive::write(&toolchain, &out_dir, LIBRARY, &objects)?;
    link::library(&toolchain, &out_dir, LIBRARY);
    Ok(())
}
