//! Compiles the C++ sources of vireo-expand (the core under host/ and src/,
//! the standalone host, and tools/expand/ without the CMake main) into one
//! static library that the Rust main links. The programs and their
//! arguments are those of the plug-in's build (`core_build/toolchain.rs`),
//! and a failure is told as it tells one (`core_build/failure.rs`). An
//! install builds once, so nothing is kept for a later build to reuse.

// Shared with the plug-in's build, which uses all of them; this one does not.
#[allow(dead_code)]
#[path = "../../core_build/failure.rs"]
mod failure;
#[allow(dead_code)]
#[path = "../../core_build/toolchain.rs"]
mod toolchain;

use failure::Failure;
use std::env;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::{Command, ExitCode};
use std::sync::atomic::{AtomicUsize, Ordering};
use std::sync::Mutex;
use std::thread;
use toolchain::{Target, Toolchain};

const LIBRARY: &str = "vireo_expand";
/// The core goes in this many batches, one translation unit each, as the
/// plug-in's build compiles it (its sources are written for that): parsing
/// the standard headers once a batch rather than once a file saves most of
/// its cost. The viewer's own sources are compiled one by one.
const CORE_BATCHES: usize = 4;

fn main() -> ExitCode {
    match build() {
        Ok(()) => ExitCode::SUCCESS,
        Err(failure) => failure.report(),
    }
}

fn build() -> Result<(), Failure> {
    let manifest = PathBuf::from(cargo_var("CARGO_MANIFEST_DIR"));
    let root = manifest
        .join("../..")
        .canonicalize()
        .map_err(|e| Failure::io("find the repository above", &manifest, e))?;
    let obj_dir = PathBuf::from(cargo_var("OUT_DIR")).join("obj");
    fs::create_dir_all(&obj_dir).map_err(|e| Failure::io("create", &obj_dir, e))?;
    for watched in ["host", "src", "tools/expand", "core_build"] {
        println!("cargo:rerun-if-changed={}", root.join(watched).display());
    }

    // The viewer runs where it is installed: the target, not the host.
    let (triple, os) = (cargo_var("TARGET"), cargo_var("CARGO_CFG_TARGET_OS"));
    let target_env = env::var("CARGO_CFG_TARGET_ENV").unwrap_or_default();
    let vendor = env::var("CARGO_CFG_TARGET_VENDOR").unwrap_or_default();
    let target = Target {
        triple: &triple,
        os: &os,
        env: &target_env,
        vendor: &vendor,
    };
    let toolchain = toolchain::select(
        &target,
        &|name| env::var(name).ok(),
        &|path| Path::new(path).is_file(),
        &root,
        &env::var("OPT_LEVEL").unwrap_or_default(),
    );
    for var in &toolchain.watched {
        println!("cargo:rerun-if-env-changed={var}");
    }

    let mut sources = Vec::new();
    for folder in ["host", "src", "tools/expand"] {
        collect(&root.join(folder), &mut sources)?;
    }
    sources.retain(|s| !s.ends_with("tools/expand/main.cpp"));
    sources.sort();
    let (core, own): (Vec<PathBuf>, Vec<PathBuf>) = sources.into_iter().partition(|s| {
        !s.starts_with(root.join("host/standalone")) && !s.starts_with(root.join("tools"))
    });
    let mut units = batches(&obj_dir, &core)?;
    units.extend(own);
    let objects = compile_all(&toolchain, &obj_dir, &units)?;

    let library = toolchain.library.replace(toolchain::LIBRARY, LIBRARY);
    archive(&toolchain, &obj_dir.join(&library), &objects)?;
    println!("cargo:rustc-link-search=native={}", obj_dir.display());
    println!("cargo:rustc-link-lib=static={LIBRARY}");
    if let Some(runtime) = &toolchain.runtime {
        // The shared C++ runtime of the machine the viewer is installed on.
        println!("cargo:rustc-link-lib=dylib={}", runtime.name);
    }
    Ok(())
}

fn cargo_var(name: &str) -> String {
    env::var(name).unwrap_or_else(|_| panic!("cargo sets {name} for build scripts"))
}

fn collect(dir: &Path, out: &mut Vec<PathBuf>) -> Result<(), Failure> {
    let mut pending = vec![dir.to_path_buf()];
    while let Some(dir) = pending.pop() {
        let entries = fs::read_dir(&dir).map_err(|e| Failure::io("read", &dir, e))?;
        for path in entries.flatten().map(|e| e.path()) {
            if path.is_dir() {
                pending.push(path);
            } else if path.extension().is_some_and(|e| e == "cpp") {
                out.push(path);
            }
        }
    }
    Ok(())
}

/// The core's sources in `CORE_BATCHES` files that include them.
fn batches(obj_dir: &Path, core: &[PathBuf]) -> Result<Vec<PathBuf>, Failure> {
    let per_batch = core.len().div_ceil(CORE_BATCHES).max(1);
    core.chunks(per_batch)
        .enumerate()
        .map(|(i, chunk)| {
            let path = obj_dir.join(format!("core_batch_{i}.cpp"));
            let text: String = chunk
                .iter()
                .map(|s| format!("#include \"{}\"\n", s.display()))
                .collect();
            fs::write(&path, text).map_err(|e| Failure::io("write", &path, e))?;
            Ok(path)
        })
        .collect()
}

/// Compiles every unit, as many at once as cargo's `NUM_JOBS` allows, and
/// returns the objects in order.
fn compile_all(
    toolchain: &Toolchain,
    obj_dir: &Path,
    units: &[PathBuf],
) -> Result<Vec<PathBuf>, Failure> {
    let objects: Vec<PathBuf> = (0..units.len())
        .map(|i| obj_dir.join(toolchain.object_name(&format!("unit_{i}"))))
        .collect();
    let threads = env::var("NUM_JOBS")
        .ok()
        .and_then(|n| n.parse::<usize>().ok())
        .unwrap_or(1)
        .clamp(1, units.len().max(1));
    let next = AtomicUsize::new(0);
    let failures = Mutex::new(Vec::new());
    thread::scope(|scope| {
        for _ in 0..threads {
            scope.spawn(|| loop {
                let i = next.fetch_add(1, Ordering::Relaxed);
                let Some(unit) = units.get(i) else { break };
                if let Err(failure) = compile_one(toolchain, unit, &objects[i]) {
                    failures
                        .lock()
                        .unwrap_or_else(|p| p.into_inner())
                        .push(failure);
                }
            });
        }
    });
    let failures = failures.into_inner().unwrap_or_else(|p| p.into_inner());
    if failures.is_empty() {
        Ok(objects)
    } else {
        Err(failure::diagnose(toolchain, failures))
    }
}

fn compile_one(toolchain: &Toolchain, unit: &Path, object: &Path) -> Result<(), Failure> {
    let output = Command::new(&toolchain.compiler[0])
        .args(&toolchain.compiler[1..])
        .args(toolchain.compile_args(unit, object, &object.with_extension("d")))
        .output()
        .map_err(|e| Failure::Spawn {
            program: toolchain.compiler[0].clone(),
            error: e,
        })?;
    if output.status.success() && object.is_file() {
        return Ok(());
    }
    let mut text = String::from_utf8_lossy(&output.stderr).into_owned();
    text.push_str(&String::from_utf8_lossy(&output.stdout));
    Err(Failure::Compile {
        batch: unit.to_path_buf(),
        status: output.status,
        output: text,
    })
}

fn archive(toolchain: &Toolchain, library: &Path, objects: &[PathBuf]) -> Result<(), Failure> {
    // A new archive every time: an archiver adds to an existing one.
    let _ = fs::remove_file(library);
    let objects: Vec<&Path> = objects.iter().map(PathBuf::as_path).collect();
    let output = Command::new(&toolchain.archiver[0])
        .args(&toolchain.archiver[1..])
        .args(toolchain.archive_args(library, &objects))
        .envs(toolchain.archiver_env.iter().map(|(k, v)| (k, v)))
        .output()
        .map_err(|e| Failure::Spawn {
            program: toolchain.archiver[0].clone(),
            error: e,
        })?;
    if output.status.success() && library.is_file() {
        return Ok(());
    }
    let mut text = String::from_utf8_lossy(&output.stderr).into_owned();
    text.push_str(&String::from_utf8_lossy(&output.stdout));
    Err(Failure::Archive {
        program: toolchain.archiver.join(" "),
        output: text,
    })
}
