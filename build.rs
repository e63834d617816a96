//! Compiles the C++ core (host/ without host/standalone/, and src/) with the
//! system compiler into a static library that the adapter links.
//!
//! The sources are compiled in a few batches, one translation unit each
//! (every user pays a clean build, and parsing the standard headers once per
//! batch rather than once per file halves it). A batch is rebuilt only when
//! one of its sources, a header they include, or the compile command
//! changed. Nothing here touches the network.

use std::env;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::Command;
use std::sync::atomic::{AtomicUsize, Ordering};
use std::sync::Mutex;
use std::thread;
use std::time::SystemTime;

const LIBRARY: &str = "vireo_core";

fn main() {
    let root =
        PathBuf::from(env::var("CARGO_MANIFEST_DIR").expect("cargo sets CARGO_MANIFEST_DIR"));
    let out_dir = PathBuf::from(env::var("OUT_DIR").expect("cargo sets OUT_DIR"));
    for watched in ["host", "src", "build.rs"] {
        println!("cargo:rerun-if-changed={}", root.join(watched).display());
    }
    for var in ["CXX", "CXXFLAGS", "AR"] {
        println!("cargo:rerun-if-env-changed={var}");
    }

    let compiler = Compiler::from_env(&root);
    let mut sources = Vec::new();
    collect_sources(
        &root.join("host"),
        &root.join("host").join("standalone"),
        &mut sources,
    );
    collect_sources(&root.join("src"), Path::new(""), &mut sources);
    sources.sort();

    let obj_dir = out_dir.join("obj");
    fs::create_dir_all(&obj_dir).expect("cannot create the object folder");
    let threads = threads(sources.len());
    let batches = write_batches(&obj_dir, &sources, threads * 2);
    let jobs = compile_all(&compiler, &obj_dir, &batches, threads);
    archive(&out_dir, &jobs);

    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static={LIBRARY}");
    println!("cargo:rustc-link-lib=dylib=stdc++");
}

/// The compile command shared by every source file.
struct Compiler {
    program: String,
    flags: Vec<String>,
}

impl Compiler {
    fn from_env(root: &Path) -> Compiler {
        // `CXX` may carry words of its own (`ccache g++`, `g++ -m64`).
        let cxx = env::var("CXX").unwrap_or_default();
        let mut words = cxx.split_whitespace().map(str::to_string);
        let program = words.next().unwrap_or_else(|| "c++".to_string());
        let mut flags: Vec<String> = words.collect();
        flags.extend(
            ["-std=c++20", "-O2", "-fPIC", "-fvisibility=hidden"]
                .iter()
                .map(|f| f.to_string()),
        );
        flags.push(format!("-I{}", root.display()));
        if let Ok(extra) = env::var("CXXFLAGS") {
            flags.extend(extra.split_whitespace().map(str::to_string));
        }
        Compiler { program, flags }
    }

    /// One line naming everything that shapes an object, stored beside it.
    fn signature(&self) -> String {
        format!("{} {}", self.program, self.flags.join(" "))
    }
}

fn collect_sources(dir: &Path, skip: &Path, out: &mut Vec<PathBuf>) {
    // A worklist rather than recursion: the tree is ours, but this keeps the
    // walk flat and the order stable after sorting.
    let mut pending = vec![dir.to_path_buf()];
    while let Some(dir) = pending.pop() {
        let entries =
            fs::read_dir(&dir).unwrap_or_else(|e| panic!("cannot read {}: {e}", dir.display()));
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
}

/// One source file and where its object goes.
struct Job {
    source: PathBuf,
    object: PathBuf,
}

/// How many compilers to run at once: cargo's `NUM_JOBS`, else the machine's.
fn threads(sources: usize) -> usize {
    env::var("NUM_JOBS")
        .ok()
        .and_then(|n| n.parse::<usize>().ok())
        .unwrap_or_else(|| thread::available_parallelism().map_or(1, |n| n.get()))
        .clamp(1, sources.max(1))
}

/// Splits the sources, in order, into `count` batch files that include them.
/// A batch file is rewritten only when its list changes, so that an
/// unchanged batch stays fresh.
fn write_batches(obj_dir: &Path, sources: &[PathBuf], count: usize) -> Vec<PathBuf> {
    let count = count.clamp(1, sources.len().max(1));
    let per_batch = sources.len().div_ceil(count).max(1);
    sources
        .chunks(per_batch)
        .enumerate()
        .map(|(i, chunk)| {
            let path = obj_dir.join(format!("batch_{i}.cpp"));
            let text: String = chunk
                .iter()
                .map(|s| format!("#include \"{}\"\n", s.display()))
                .collect();
            if fs::read_to_string(&path).ok().as_deref() != Some(text.as_str()) {
                fs::write(&path, text)
                    .unwrap_or_else(|e| panic!("cannot write {}: {e}", path.display()));
            }
            path
        })
        .collect()
}

fn compile_all(
    compiler: &Compiler,
    obj_dir: &Path,
    batches: &[PathBuf],
    threads: usize,
) -> Vec<Job> {
    let jobs: Vec<Job> = batches
        .iter()
        .map(|batch| Job {
            source: batch.clone(),
            object: obj_dir.join(batch.with_extension("o").file_name().expect("a file name")),
        })
        .collect();
    let threads = threads.clamp(1, jobs.len().max(1));
    let next = AtomicUsize::new(0);
    let failures = Mutex::new(Vec::new());
    thread::scope(|scope| {
        for _ in 0..threads {
            scope.spawn(|| {
                while let Some(job) = jobs.get(next.fetch_add(1, Ordering::Relaxed)) {
                    if let Err(report) = compile_one(compiler, job) {
                        failures
                            .lock()
                            .unwrap_or_else(|p| p.into_inner())
                            .push(report);
                    }
                }
            });
        }
    });
    let failures = failures.into_inner().unwrap_or_else(|p| p.into_inner());
    if !failures.is_empty() {
        panic!("the C++ core did not compile:\n{}", failures.join("\n"));
    }
    jobs
}

fn compile_one(compiler: &Compiler, job: &Job) -> Result<(), String> {
    let depfile = job.object.with_extension("d");
    let stamp = job.object.with_extension("cmd");
    let signature = compiler.signature();
    if is_fresh(job, &depfile, &stamp, &signature) {
        return Ok(());
    }
    let output = Command::new(&compiler.program)
        .args(&compiler.flags)
        .arg("-MMD")
        .arg("-MF")
        .arg(&depfile)
        .arg("-c")
        .arg(&job.source)
        .arg("-o")
        .arg(&job.object)
        .output()
        .map_err(|e| format!("cannot run `{}`: {e}", compiler.program))?;
    // Warnings are shown by `cargo build -vv`; they do not stop the build.
    eprint!("{}", String::from_utf8_lossy(&output.stderr));
    if !output.status.success() {
        let _ = fs::remove_file(&job.object);
        return Err(format!(
            "{} failed on {}:\n{}",
            compiler.program,
            job.source.display(),
            String::from_utf8_lossy(&output.stderr)
        ));
    }
    fs::write(&stamp, signature).map_err(|e| format!("cannot write {}: {e}", stamp.display()))
}

/// An object is fresh when it was built by the same command and is newer than
/// its source and every header the compiler reported reading.
fn is_fresh(job: &Job, depfile: &Path, stamp: &Path, signature: &str) -> bool {
    let Some(built) = modified(&job.object) else {
        return false;
    };
    if fs::read_to_string(stamp).ok().as_deref() != Some(signature) {
        return false;
    }
    let Ok(deps) = fs::read_to_string(depfile) else {
        return false;
    };
    dependencies(&deps)
        .iter()
        .all(|dep| modified(Path::new(&dep)).is_some_and(|t| t <= built))
}

/// The prerequisites of a make-style depfile (`obj.o: a.cpp b.hpp \`).
fn dependencies(depfile: &str) -> Vec<String> {
    let body = depfile.split_once(": ").map_or("", |(_, rest)| rest);
    let joined = body.replace("\\\n", " ");
    let mut deps = Vec::new();
    let mut current = String::new();
    let mut chars = joined.chars().peekable();
    while let Some(c) = chars.next() {
        match c {
            '\\' if chars.peek() == Some(&' ') => current.push(chars.next().unwrap_or(' ')),
            c if c.is_whitespace() => {
                if !current.is_empty() {
                    deps.push(std::mem::take(&mut current));
                }
            }
            c => current.push(c),
        }
    }
    if !current.is_empty() {
        deps.push(current);
    }
    deps
}

fn modified(path: &Path) -> Option<SystemTime> {
    fs::metadata(path).and_then(|m| m.modified()).ok()
}

fn archive(out_dir: &Path, jobs: &[Job]) {
    let library = out_dir.join(format!("lib{LIBRARY}.a"));
    // A fresh archive each time, so objects of deleted sources do not linger.
    let _ = fs::remove_file(&library);
    let ar = env::var("AR")
        .ok()
        .filter(|a| !a.trim().is_empty())
        .unwrap_or_else(|| "ar".to_string());
    let status = Command::new(&ar)
        .arg("crs")
        .arg(&library)
        .args(jobs.iter().map(|j| &j.object))
        .status()
        .unwrap_or_else(|e| panic!("cannot run `{ar}`: {e}"));
    assert!(status.success(), "`{ar}` failed to archive the C++ core");
}
