//! Compiles the C++ core (host/ without host/standalone/, and src/) into a
//! static library that the adapter links. The programs and their arguments
//! come from `core_build/toolchain.rs`; this file runs them.
//!
//! The sources are compiled in a fixed number of batches, one translation
//! unit each: every user pays a clean build, and each batch instantiates and
//! optimises the same templates again, so fewer batches cost less CPU. The
//! count does not follow `-j`, so a bigger machine spends no more and a new
//! `-j` rebuilds nothing. A batch is rebuilt only when one of its sources, a
//! header they include, or the compile command changed. Every output is
//! written under a temporary name and renamed once complete, so an
//! interrupted build leaves nothing that a later one takes as fresh.

#[path = "core_build/failure.rs"]
mod failure;
#[path = "core_build/freshness.rs"]
mod freshness;
#[path = "core_build/toolchain.rs"]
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

/// Batches of the core. Two keep both CPUs of a small CI runner busy and
/// four shorten the wall time on a bigger one; each batch costs its share of
/// headers and templates again (a clean debug build, CPU: 4 batches 19 s,
/// 6: 25 s, 8: 28 s on a loaded machine). More batches also let g++ inline a
/// little more, as its growth limits apply per unit: 8 batches give
/// expansions 3.7 % fewer instructions than 4 (bench/expansion_instructions.sh).
const BATCHES: usize = 4;

fn main() -> ExitCode {
    match build() {
        Ok(()) => ExitCode::SUCCESS,
        Err(failure) => failure.report(),
    }
}

fn build() -> Result<(), Failure> {
    let root = PathBuf::from(cargo_var("CARGO_MANIFEST_DIR"));
    let out_dir = PathBuf::from(cargo_var("OUT_DIR"));
    for watched in ["host", "src", "build.rs", "core_build"] {
        println!("cargo:rerun-if-changed={}", root.join(watched).display());
    }

    let triple = cargo_var("HOST");
    let (os, target_env, vendor) = (
        cargo_var("CARGO_CFG_TARGET_OS"),
        env::var("CARGO_CFG_TARGET_ENV").unwrap_or_default(),
        env::var("CARGO_CFG_TARGET_VENDOR").unwrap_or_default(),
    );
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
    collect_sources(
        &root.join("host"),
        &root.join("host").join("standalone"),
        &mut sources,
    )?;
    collect_sources(&root.join("src"), Path::new(""), &mut sources)?;
    sources.sort();

    let obj_dir = out_dir.join("obj");
    fs::create_dir_all(&obj_dir).map_err(|e| Failure::io("create", &obj_dir, e))?;
    let batches = write_batches(&obj_dir, &sources)?;
    let objects = compile_all(&toolchain, &batches, &sources)?;
    archive(&toolchain, &out_dir, &objects)?;

    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static={}", toolchain::LIBRARY);
    if let Some(runtime) = &toolchain.runtime {
        // Distributions that do not install the static library by default
        // get the shared one rather than a link error.
        let archive = runtime
            .link_static
            .then(|| static_library(&toolchain, &runtime.name))
            .flatten();
        match archive {
            Some(dir) => {
                println!("cargo:rustc-link-search=native={}", dir.display());
                println!("cargo:rustc-link-lib=static={}", runtime.name);
            }
            None => println!("cargo:rustc-link-lib=dylib={}", runtime.name),
        }
    }
    Ok(())
}

/// The folder of the compiler's own `lib<name>.a`, if it has one.
fn static_library(toolchain: &Toolchain, name: &str) -> Option<PathBuf> {
    let output = Command::new(&toolchain.compiler[0])
        .args(&toolchain.compiler[1..])
        .arg(format!("-print-file-name=lib{name}.a"))
        .output()
        .ok()?;
    let path = PathBuf::from(String::from_utf8_lossy(&output.stdout).trim());
    // Not found: the compiler prints the bare name back.
    (output.status.success() && path.is_absolute() && path.is_file())
        .then(|| path.parent().map(Path::to_path_buf))
        .flatten()
}

fn cargo_var(name: &str) -> String {
    env::var(name).unwrap_or_else(|_| panic!("cargo sets {name} for build scripts"))
}

fn collect_sources(dir: &Path, skip: &Path, out: &mut Vec<PathBuf>) -> Result<(), Failure> {
    let mut pending = vec![dir.to_path_buf()];
    while let Some(dir) = pending.pop() {
        let entries = fs::read_dir(&dir).map_err(|e| Failure::io("read", &dir, e))?;
        for entry in entries.flatten() {
            let path = entry.path();
            if path == skip {
                continue;
            }
            if path.is_dir() {
                pending.push(path);
            } else if path.extension().is_some_and(|e| e == "cpp") {
                out.push(path);
            }
        }
    }
    Ok(())
}

/// Splits the sources, in order, into `BATCHES` batch files of about the same
/// size that include them. A batch file is rewritten only when its list
/// changes, so that an unchanged batch stays fresh.
fn write_batches(obj_dir: &Path, sources: &[PathBuf]) -> Result<Vec<PathBuf>, Failure> {
    let sizes: Vec<u64> = sources
        .iter()
        .map(|s| fs::metadata(s).map_or(1, |m| m.len().max(1)))
        .collect();
    let total: u64 = sizes.iter().sum();
    let mut groups: Vec<Vec<&PathBuf>> = vec![Vec::new(); BATCHES.min(sources.len()).max(1)];
    let mut before = 0;
    for (source, size) in sources.iter().zip(&sizes) {
        // By the middle of the file, so that each batch gets a fair share.
        let middle = before + size / 2;
        let count = groups.len();
        let index = (middle * count as u64 / total.max(1)) as usize;
        groups[index.min(count - 1)].push(source);
        before += size;
    }
    let mut batches = Vec::new();
    for (i, group) in groups.iter().filter(|g| !g.is_empty()).enumerate() {
        let path = obj_dir.join(format!("batch_{i}.cpp"));
        let text: String = group
            .iter()
            .map(|s| format!("#include \"{}\"\n", s.display()))
            .collect();
        if fs::read_to_string(&path).ok().as_deref() != Some(text.as_str()) {
            write_atomically(&path, &text)?;
        }
        batches.push(path);
    }
    Ok(batches)
}

/// Compiles the batches that are not fresh, as many at once as cargo's
/// `NUM_JOBS` allows, and returns the objects in batch order.
fn compile_all(
    toolchain: &Toolchain,
    batches: &[PathBuf],
    sources: &[PathBuf],
) -> Result<Vec<PathBuf>, Failure> {
    let objects: Vec<PathBuf> = batches
        .iter()
        .map(|b| b.with_file_name(toolchain.object_name(&b.file_stem().unwrap().to_string_lossy())))
        .collect();
    let threads = env::var("NUM_JOBS")
        .ok()
        .and_then(|n| n.parse::<usize>().ok())
        .unwrap_or(1)
        .clamp(1, batches.len().max(1));
    let next = AtomicUsize::new(0);
    let failures = Mutex::new(Vec::new());
    thread::scope(|scope| {
        for _ in 0..threads {
            scope.spawn(|| {
                while let Some(i) =
                    Some(next.fetch_add(1, Ordering::Relaxed)).filter(|&i| i < batches.len())
                {
                    if let Err(failure) = compile_one(toolchain, &batches[i], &objects[i], sources)
                    {
                        failures
                            .lock()
                            .unwrap_or_else(|p| p.into_inner())
                            .push(failure);
                    }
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

fn compile_one(
    toolchain: &Toolchain,
    batch: &Path,
    object: &Path,
    sources: &[PathBuf],
) -> Result<(), Failure> {
    let depfile = object.with_extension("d");
    let stamp = object.with_extension("cmd");
    let signature = format!(
        "{} {}",
        toolchain.compiler.join(" "),
        toolchain.flags.join(" ")
    );
    let deps = if toolchain.writes_depfile() {
        fs::read_to_string(&depfile)
            .ok()
            .map(|d| freshness::dependencies(&d))
    } else {
        // Without a depfile, any file of the core may be one the batch reads.
        Some(freshness::core_files(sources))
    };
    if freshness::is_fresh(object, &stamp, &signature, deps.as_deref()) {
        return Ok(());
    }
    // Not fresh from here on, whatever happens to this compile.
    let _ = fs::remove_file(&stamp);
    let partial = temporary(object);
    let _ = fs::remove_file(&partial);
    let output = Command::new(&toolchain.compiler[0])
        .args(&toolchain.compiler[1..])
        // Run from the batch's folder and named by its file name alone, so
        // that the object does not depend on where the target folder is.
        .current_dir(batch.parent().expect("batches live in a folder"))
        .args(toolchain.compile_args(
            Path::new(batch.file_name().expect("a batch file")),
            &partial,
            &depfile,
        ))
        .output()
        .map_err(|e| Failure::Spawn {
            program: toolchain.compiler[0].clone(),
            error: e,
        })?;
    let stderr = String::from_utf8_lossy(&output.stderr).into_owned();
    if !output.status.success() || !partial.is_file() {
        let _ = fs::remove_file(&partial);
        let mut text = stderr;
        text.push_str(&String::from_utf8_lossy(&output.stdout));
        return Err(Failure::Compile {
            batch: batch.to_path_buf(),
            status: output.status,
            output: text,
        });
    }
    // Warnings stay in the build script's log (`cargo build -vv`): the core
    // builds clean with the supported compilers, and a user cannot act on them.
    eprint!("{stderr}");
    fs::rename(&partial, object).map_err(|e| Failure::io("rename", &partial, e))?;
    write_atomically(&stamp, &signature)
}

fn archive(toolchain: &Toolchain, out_dir: &Path, objects: &[PathBuf]) -> Result<(), Failure> {
    let library = out_dir.join(&toolchain.library);
    // A new archive every time (an archiver adds to an existing one), under
    // a temporary name, so that objects of deleted sources do not linger.
    let partial = temporary(&library);
    let _ = fs::remove_file(&partial);
    let objects: Vec<&Path> = objects.iter().map(PathBuf::as_path).collect();
    let output = Command::new(&toolchain.archiver[0])
        .args(&toolchain.archiver[1..])
        .args(toolchain.archive_args(&partial, &objects))
        .envs(toolchain.archiver_env.iter().map(|(k, v)| (k, v)))
        .output()
        .map_err(|e| Failure::Spawn {
            program: toolchain.archiver[0].clone(),
            error: e,
        })?;
    if !output.status.success() || !partial.is_file() {
        let _ = fs::remove_file(&partial);
        let mut text = String::from_utf8_lossy(&output.stderr).into_owned();
        text.push_str(&String::from_utf8_lossy(&output.stdout));
        return Err(Failure::Archive {
            program: toolchain.archiver.join(" "),
            output: text,
        });
    }
    fs::rename(&partial, &library).map_err(|e| Failure::io("rename", &partial, e))
}

/// Where `path` is written before it is complete.
fn temporary(path: &Path) -> PathBuf {
    let mut name = path.file_name().unwrap_or_default().to_os_string();
    name.push(".partial");
    path.with_file_name(name)
}

fn write_atomically(path: &Path, text: &str) -> Result<(), Failure> {
    let partial = temporary(path);
    fs::write(&partial, text).map_err(|e| Failure::io("write", &partial, e))?;
    fs::rename(&partial, path).map_err(|e| Failure::io("rename", &partial, e))
}
