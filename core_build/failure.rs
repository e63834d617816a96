//! Why the core could not be built, told once, in words a user can act on.

use super::cargo_env;
use super::text;
use super::toolchain::Toolchain;
use std::fs;
use std::io;
use std::path::{Path, PathBuf};
use std::process::{Command, ExitCode, ExitStatus, Output};

const NEEDED: &str = "The C++ core of vireo_macros needs a C++20 compiler: \
     g++ 11 or later, clang 13 or later (Apple clang 14), or MSVC 19.29.30133 (Visual Studio 2019 16.11) or later.";
const CHOOSE: &str = "Choose the compiler with CXX, or HOST_CXX when cross-compiling \
     (e.g. CXX=clang++); its flags with CXXFLAGS.";

/// A check that the compiler meets the floor, compiled only once a batch
/// failed: it tells a compiler that is too old, or flags that break every
/// compile, from an error in the core itself.
pub const PROBE: &str = r#"#if defined(_MSC_VER) && !defined(__clang__)
#if _MSC_FULL_VER < 192930133 || _MSVC_LANG < 202002L
#error "needs MSVC 19.29.30133 or later with /std:c++20"
#endif
#elif defined(__clang__)
#if defined(__apple_build_version__) ? __clang_major__ < 14 : __clang_major__ < 13
#error "needs clang 13 or later"
#endif
#elif defined(__GNUC__) && __GNUC__ < 11
#error "needs g++ 11 or later"
#endif
#if !defined(_MSVC_LANG) && __cplusplus < 202002L
#error "needs C++20"
#endif
#include <concepts>
int vireo_probe;
"#;

pub enum Failure {
    /// A program could not be started at all.
    Spawn {
        program: String,
        error: io::Error,
    },
    /// A batch of the core did not compile.
    Compile {
        batch: PathBuf,
        status: ExitStatus,
        output: String,
    },
    /// The compiler, with the flags given, is not a usable C++20 compiler.
    Unusable {
        command: String,
        output: String,
    },
    Archive {
        program: String,
        output: String,
    },
    /// `cl.exe` failed where no Visual Studio was found to set up its
    /// environment: why it was not.
    #[cfg(windows)]
    NoVisualStudio {
        failure: Box<Failure>,
        unfound: String,
    },
    Io {
        action: &'static str,
        path: PathBuf,
        error: io::Error,
    },
}

impl Failure {
    pub fn io(action: &'static str, path: &Path, error: io::Error) -> Failure {
        Failure::Io {
            action,
            path: path.to_path_buf(),
            error,
        }
    }

    /// What the user is told.
    pub fn message(&self) -> String {
        let mut message = String::new();
        let out = &mut message;
        match self {
            Failure::Spawn { program, error } => {
                text::append(out, &["cannot run `", program, "`: "]);
                text::append_display(out, error);
                text::append(out, &[".\n", NEEDED, "\n", CHOOSE]);
            }
            Failure::Compile {
                batch,
                status,
                output,
            } => {
                text::append(out, &["the C++ core did not compile ("]);
                text::append_display(out, status);
                text::append(out, &[", "]);
                text::append_display(out, &batch.display());
                text::append(out, &["):\n", text::trim_end(output)]);
            }
            Failure::Unusable { command, output } => {
                text::append(out, &["`", command, "` cannot compile C++20:\n"]);
                text::append(out, &[&first_lines(output, 8), "\n", NEEDED, "\n", CHOOSE]);
            }
            Failure::Archive { program, output } => text::append(
                out,
                &[
                    "`",
                    program,
                    "` could not archive the C++ core:\n",
                    &first_lines(output, 8),
                    "\nChoose the archiver with AR, or HOST_AR when cross-compiling.",
                ],
            ),
            Failure::Io {
                action,
                path,
                error,
            } => {
                text::append(out, &["cannot ", action, " "]);
                text::append_display(out, &path.display());
                text::append(out, &[": "]);
                text::append_display(out, error);
            }
            #[cfg(windows)]
            Failure::NoVisualStudio { failure, unfound } => {
                text::append(out, &[&failure.message(), "\n", unfound]);
            }
        }
        message
    }

    /// Prints the message as cargo's own error where cargo has one (1.84),
    /// else on stderr with a failing exit; either way without a backtrace.
    pub fn report(&self) -> ExitCode {
        let message = self.message();
        if cargo_has_error_directive() {
            let mut rest = message.as_str();
            while let Some(line) = text::next_line(&mut rest) {
                cargo_env::tell("cargo::error=", &line);
            }
            ExitCode::SUCCESS
        } else {
            eprintln!("error: {message}");
            ExitCode::FAILURE
        }
    }
}

/// The exit of a build script that ends with `result`.
pub fn finish(result: Result<(), Failure>) -> ExitCode {
    match result {
        Ok(()) => ExitCode::SUCCESS,
        Err(failure) => failure.report(),
    }
}

/// The failures of the batches, in the order they finished, as the one that
/// `diagnose` tells and how many others there were: kept as they come, with
/// no list of them to compile.
pub struct Failures {
    told: Option<Failure>,
    count: usize,
}

impl Failures {
    pub fn new() -> Failures {
        Failures {
            told: None,
            count: 0,
        }
    }

    /// A program that cannot be started is the failure, whatever else came
    /// of it. Otherwise a file that could not be read or written says more
    /// than a compile's errors; and a header's error recurs in every batch
    /// that includes it, so that the first failed batch alone (batches
    /// finish in the order they started) shows each error once.
    pub fn add(&mut self, failure: Failure) {
        self.count += 1;
        let better = match &self.told {
            None => true,
            Some(Failure::Spawn { .. }) => false,
            Some(Failure::Compile { .. }) => !matches!(failure, Failure::Compile { .. }),
            Some(_) => matches!(failure, Failure::Spawn { .. }),
        };
        if better {
            self.told = Some(failure);
        }
    }
}

/// The one failure to report for failed batches, if any failed: a missing
/// compiler or one that cannot compile C++20 at all, if so; else every
/// batch's errors.
pub fn diagnose(toolchain: &Toolchain, failures: Failures) -> Option<Failure> {
    let others = failures.count.saturating_sub(1);
    let told = failures.told?;
    if matches!(told, Failure::Spawn { .. }) {
        #[cfg(windows)]
        let told = with_unfound(toolchain, told);
        return Some(told);
    }
    if let Some(unusable) = probe(toolchain) {
        #[cfg(windows)]
        let unusable = with_unfound(toolchain, unusable);
        return Some(unusable);
    }
    Some(match told {
        Failure::Compile {
            batch,
            status,
            mut output,
        } if others > 0 => {
            let batches = if others == 1 { "batch" } else { "batches" };
            output.push_str("\n(");
            text::append_display(&mut output, &others);
            text::append(
                &mut output,
                &[" other ", batches, " of the core failed as well.)"],
            );
            Failure::Compile {
                batch,
                status,
                output,
            }
        }
        told => told,
    })
}

/// A compiler that cannot be run or cannot compile C++20, with why no
/// Visual Studio was found for it, if it was looked for.
#[cfg(windows)]
fn with_unfound(toolchain: &Toolchain, failure: Failure) -> Failure {
    match &toolchain.unfound {
        Some(unfound) => Failure::NoVisualStudio {
            failure: Box::new(failure),
            unfound: unfound.clone(),
        },
        None => failure,
    }
}

fn probe(toolchain: &Toolchain) -> Option<Failure> {
    let dir = cargo_env::probe_dir();
    let source = dir.join("probe.cpp");
    if fs::create_dir_all(dir.as_path()).is_err() || fs::write(&source, PROBE).is_err() {
        return None;
    }
    let object = source.with_extension(toolchain.object_extension());
    let _ = fs::remove_file(&object);
    let mut compile = toolchain.compile(&source, &object, &dir.join("probe.d"));
    match compile.output() {
        Err(error) => Some(Failure::Spawn {
            program: toolchain.compiler[0].clone(),
            error,
        }),
        Ok(out) if !out.status.success() || !object.is_file() => {
            let mut output = said(&out);
            if text::trim(&output).is_empty() {
                output = String::from("it wrote no object (");
                text::append_display(&mut output, &out.status);
                output.push_str(")");
            }
            Some(Failure::Unusable {
                command: toolchain.command_line(),
                output,
            })
        }
        Ok(_) => None,
    }
}

/// What a program wrote, on stderr then stdout.
pub fn said(output: &Output) -> String {
    let mut text = String::from_utf8_lossy(&output.stderr).into_owned();
    text.push_str(&String::from_utf8_lossy(&output.stdout));
    text
}

fn first_lines(output: &str, count: usize) -> String {
    let mut shown = String::new();
    let mut left = count;
    let mut rest = text::trim_end(output);
    while let Some(line) = text::next_line(&mut rest) {
        if left == 0 {
            shown.push_str("\n...");
            break;
        }
        if left < count {
            shown.push_str("\n");
        }
        shown.push_str(line);
        left -= 1;
    }
    shown
}

/// Whether the cargo running this script understands `cargo::error=`.
fn cargo_has_error_directive() -> bool {
    let Ok(out) = Command::new(cargo_env::cargo()).arg("-V").output() else {
        return false;
    };
    // `cargo 1.84.0 (...)`: the digits after `cargo 1.`.
    let Some(version) = out.stdout.strip_prefix(b"cargo 1.") else {
        return false;
    };
    cargo_env::leading_number(version) >= 84
}
