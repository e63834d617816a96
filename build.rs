//! Compiles the C++ core (host/ and src/) into the
//! static library that the adapter links. How is in `core_build/`: the
//! toolchain from the environment, fixed batches kept while fresh, outputs
//! renamed once complete, a reproducible archive, one clear failure.

#[path = "core_build/mod.rs"]
mod core_build;

use core_build::failure::{self, Failure};
use core_build::{archive, batches, cargo_env, compile, link, sources};
use std::path::PathBuf;
use std::process::ExitCode;

/// The name the adapter links the core under.
const LIBRARY: &str = "vireo_core";

fn main() -> ExitCode {
    failure::finish(build())
}

fn build() -> Result<(), Failure> {
    let root = PathBuf::from(cargo_env::var("CARGO_MANIFEST_DIR"));
    cargo_env::watch(&root, &["host", "src", "build.rs", "core_build"]);
    // A proc-macro runs inside the compiler: on the host.
    let toolchain = cargo_env::toolchain(&root, "HOST");
    let out_dir = cargo_env::out_dir();

    let core = sources::core(&root)?;
    let units = batches::core(&toolchain, &out_dir.join("obj"), &core)?;
    let objects = compile::all(&toolchain, &units, &core)?;
    archive::write(&toolchain, &out_dir, LIBRARY, &objects)?;
    link::library(&toolchain, &out_dir, LIBRARY);
    Ok(())
}
