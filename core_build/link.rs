//! What cargo links into the crate: the library built here and the C++
//! runtime it needs.

use super::cargo_env::tell;
use super::text;
use super::toolchain::Toolchain;
use std::path::{Path, PathBuf};

/// Links the static library `name` from `dir`, then the C++ runtime: as
/// the toolchain chose it, statically where asked and the compiler has the
/// archive, else shared.
pub fn library(toolchain: &Toolchain, dir: &Path, name: &str) {
    tell("cargo:rustc-link-search=native=", &dir.display());
    tell("cargo:rustc-link-lib=static=", &name);
    let Some(runtime) = &toolchain.runtime else {
        return;
    };
    // Distributions that do not install the static library by default get
    // the shared one rather than a link error.
    let archive = if runtime.link_static {
        static_library(toolchain, &runtime.name)
    } else {
        None
    };
    match archive {
        Some(dir) => {
            tell("cargo:rustc-link-search=native=", &dir.display());
            tell("cargo:rustc-link-lib=static=", &runtime.name);
        }
        None => tell("cargo:rustc-link-lib=dylib=", &runtime.name),
    }
}

/// The folder of the compiler's own `lib<name>.a`, if it has one.
fn static_library(toolchain: &Toolchain, name: &str) -> Option<PathBuf> {
    let mut ask = String::new();
    text::append(&mut ask, &["-print-file-name=lib", name, ".a"]);
    let Ok(output) = toolchain.compiler_command().arg(ask).output() else {
        return None;
    };
    let path = PathBuf::from(text::trim(&String::from_utf8_lossy(&output.stdout)));
    // Not found: the compiler prints the bare name back.
    if !output.status.success() || !path.is_absolute() || !path.is_file() {
        return None;
    }
    Some(path.parent()?.to_path_buf())
}
