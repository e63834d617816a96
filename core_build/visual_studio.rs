//! Visual Studio from a plain shell. Only a developer prompt puts `cl.exe` on
//! PATH and sets the `INCLUDE` and `LIB` it needs, and Rust users run cargo
//! from any shell. Elsewhere the newest installation with the C++ tools, as
//! the installer's `vswhere` lists it, gives its `cl.exe` and `lib.exe`, with
//! the environment that its `vcvarsall.bat` sets for the prompt.
//!
//! Compiled on Windows hosts alone, and for the tests: everything but `find`
//! is pure, and checked from any host (`visual_studio_tests.rs`).

use super::toolchain::{Style, Toolchain};

/// The first Visual Studio whose compiler knows `/std:c++20` (19.29.30133);
/// 16.10 ignores it and compiles C++14.
const OLDEST: (usize, usize) = (16, 11);

/// What a developer prompt sets, as the compile and the archive need it.
const PROMPT_VARS: [&str; 4] = ["PATH", "INCLUDE", "LIB", "LIBPATH"];

/// A developer prompt's tools and environment.
#[derive(Debug, PartialEq, Eq)]
pub struct DeveloperEnv {
    pub cl: String,
    pub lib: String,
    /// `PROMPT_VARS` as the prompt sets them.
    pub vars: Vec<(String, String)>,
}

/// Why no installation serves.
#[derive(Debug, PartialEq, Eq)]
pub enum Unfound {
    /// Visual Studio builds for no such architecture.
    Arch(String),
    NoVswhere(String),
    /// vswhere lists no installation with the component.
    NoInstallation(&'static str),
    TooOld {
        version: String,
        path: String,
    },
    NoVcvars(String),
    /// The script (with its argument) set no `INCLUDE`: it failed.
    NoEnvironment(String),
    /// No `cl.exe` or `lib.exe` on the PATH the script set.
    NoTools(String),
}

impl Unfound {
    pub fn message(&self) -> String {
        let reason = match self {
            Unfound::Arch(arch) => format!("it has no compiler for {arch}"),
            Unfound::NoVswhere(path) => format!("there is no {path}"),
            Unfound::NoInstallation(component) => {
                format!("vswhere lists none with {component}")
            }
            Unfound::TooOld { version, path } => {
                format!("the newest, {version} at {path}, is older than 16.11")
            }
            Unfound::NoVcvars(path) => format!("there is no {path}"),
            Unfound::NoEnvironment(script) => format!("`{script}` set no INCLUDE"),
            Unfound::NoTools(script) => {
                format!("no cl.exe and lib.exe on the PATH that `{script}` set")
            }
        };
        format!(
            "No Visual Studio 2019 16.11 or later with the C++ tools was found for this shell: \
             {reason}. Build from its Developer Command Prompt, or install it (the Build Tools will do)."
        )
    }
}

/// The toolchain's compiler and archiver in the developer prompt of an
/// installed Visual Studio, unless the compiler is named by a path or is
/// another, or a prompt for `arch` (a triple's first part) is set up.
/// `host` is the build script's own architecture; `run` runs a program with
/// its command line as written and gives its output, or `None` if it could
/// not be run.
pub fn locate(
    toolchain: &mut Toolchain,
    arch: &str,
    host: &str,
    var: &dyn Fn(&str) -> Option<String>,
    is_file: &dyn Fn(&str) -> bool,
    run: &dyn Fn(&str, &str) -> Option<Vec<u8>>,
) {
    // `cl.exe` by name, by default or by `CXX`, runs only in a prompt.
    let by_name = toolchain.compiler[toolchain.compiler.len() - 1] == "cl.exe";
    if !matches!(toolchain.style, Style::Msvc) || !by_name {
        return;
    }
    // What tells a prompt. PATH is not watched: it differs from shell to
    // shell far more often than a prompt is entered, which sets INCLUDE.
    toolchain.watched.push("INCLUDE".to_string());
    toolchain.watched.push("VSCMD_ARG_TGT_ARCH".to_string());
    match find(arch, host, var, is_file, run) {
        Ok(None) => {}
        Ok(Some(found)) => {
            let at = toolchain.compiler.len() - 1;
            toolchain.compiler[at] = found.cl;
            if toolchain.archiver == ["lib.exe"] {
                toolchain.archiver = vec![found.lib];
            }
            toolchain.tool_env = found.vars;
        }
        Err(unfound) => toolchain.unfound = Some(unfound.message()),
    }
}

/// The developer prompt for `arch`: `None` when the shell is one already.
pub fn find(
    arch: &str,
    host: &str,
    var: &dyn Fn(&str) -> Option<String>,
    is_file: &dyn Fn(&str) -> bool,
    run: &dyn Fn(&str, &str) -> Option<Vec<u8>>,
) -> Result<Option<DeveloperEnv>, Unfound> {
    let Some(target) = msvc_arch(arch) else {
        return Err(Unfound::Arch(arch.to_string()));
    };
    if in_prompt(target, var, is_file) {
        return Ok(None);
    }
    // The installer is a 32-bit program, in `Program Files` on 32-bit Windows.
    let installer = match (var("ProgramFiles(x86)"), var("ProgramFiles")) {
        (Some(folder), _) | (None, Some(folder)) => folder,
        (None, None) => r"C:\Program Files (x86)".to_string(),
    };
    let vswhere = format!(r"{installer}\Microsoft Visual Studio\Installer\vswhere.exe");
    if !is_file(&vswhere) {
        return Err(Unfound::NoVswhere(vswhere));
    }
    let component = component(target);
    let query = format!("-latest -products * -requires {component} -format text -nologo -utf8");
    let listing = run(&vswhere, &query).unwrap_or_default();
    let installation = installation(&String::from_utf8_lossy(&listing), component)?;
    let vcvarsall = format!(r"{installation}\VC\Auxiliary\Build\vcvarsall.bat");
    if !is_file(&vcvarsall) {
        return Err(Unfound::NoVcvars(vcvarsall));
    }
    // Named `x64`, or `x64_arm64` from another host; `set` after it prints
    // the environment it leaves, in UTF-16 (`/u`) so that no code page
    // mangles a path.
    let host = msvc_arch(host).unwrap_or(target);
    let script_arg = if host == target {
        target.to_string()
    } else {
        format!("{host}_{target}")
    };
    let script = format!("{vcvarsall} {script_arg}");
    let line = format!("/u /s /c \"\"{vcvarsall}\" {script_arg} >nul && set\"");
    let dump = decode(&run("cmd.exe", &line).unwrap_or_default());
    environment(&dump, &script, is_file).map(Some)
}

/// Visual Studio's name for the architecture of a triple's first part.
fn msvc_arch(arch: &str) -> Option<&'static str> {
    match arch {
        "x86_64" => Some("x64"),
        "x86" | "i386" | "i586" | "i686" => Some("x86"),
        "aarch64" => Some("arm64"),
        _ => None,
    }
}

/// The installer's component that holds the compilers for `target`.
fn component(target: &str) -> &'static str {
    if target == "arm64" {
        "Microsoft.VisualStudio.Component.VC.Tools.ARM64"
    } else {
        "Microsoft.VisualStudio.Component.VC.Tools.x86.x64"
    }
}

/// Whether the shell is a developer prompt for `target`: `cl.exe` on PATH,
/// `INCLUDE` set, and the prompt's architecture, where it says one, the
/// target's.
fn in_prompt(
    target: &str,
    var: &dyn Fn(&str) -> Option<String>,
    is_file: &dyn Fn(&str) -> bool,
) -> bool {
    let include = var("INCLUDE").unwrap_or_default();
    let prompt_arch = var("VSCMD_ARG_TGT_ARCH").unwrap_or_default();
    !include.trim().is_empty()
        && (prompt_arch.is_empty() || prompt_arch.eq_ignore_ascii_case(target))
        && on_path(&var("PATH").unwrap_or_default(), "cl.exe", is_file).is_some()
}

/// `program` in the first folder of `path` (`;`-separated) that holds it.
fn on_path(path: &str, program: &str, is_file: &dyn Fn(&str) -> bool) -> Option<String> {
    for folder in path.split(';') {
        let folder = folder.trim().trim_matches('"').trim_end_matches('\\');
        if folder.is_empty() {
            continue;
        }
        let candidate = format!(r"{folder}\{program}");
        if is_file(&candidate) {
            return Some(candidate);
        }
    }
    None
}

/// The folder of the installation that vswhere's text `listing` names, if
/// it is 16.11 or later.
fn installation(listing: &str, component: &'static str) -> Result<String, Unfound> {
    let mut path = None;
    let mut version = None;
    for line in listing.lines() {
        if let Some(value) = line.strip_prefix("installationPath: ") {
            path = Some(value.trim().to_string());
        } else if let Some(value) = line.strip_prefix("installationVersion: ") {
            version = Some(value.trim().to_string());
        }
    }
    let (Some(path), Some(version)) = (path, version) else {
        return Err(Unfound::NoInstallation(component));
    };
    let mut parts = version.split('.');
    let major = number(parts.next());
    let minor = number(parts.next());
    if (major, minor) < OLDEST {
        return Err(Unfound::TooOld { version, path });
    }
    Ok(path)
}

fn number(part: Option<&str>) -> usize {
    match part {
        Some(digits) => super::cargo_env::leading_number(digits.as_bytes()),
        None => 0,
    }
}

/// The text of `set`'s output: UTF-16 as `cmd /u` writes it, or bytes of a
/// code page (read as UTF-8) from a `cmd` that ignored `/u`.
fn decode(bytes: &[u8]) -> String {
    // A variable's name is ASCII: in UTF-16, its first unit's high byte is 0.
    if bytes.len() >= 2 && bytes.len() % 2 == 0 && bytes[1] == 0 {
        let mut units = Vec::with_capacity(bytes.len() / 2);
        for pair in bytes.chunks_exact(2) {
            units.push(u16::from_le_bytes([pair[0], pair[1]]));
        }
        String::from_utf16_lossy(&units)
    } else {
        String::from_utf8_lossy(bytes).into_owned()
    }
}

/// The prompt that `script` set up, from the `set` listing `dump` it left.
fn environment(
    dump: &str,
    script: &str,
    is_file: &dyn Fn(&str) -> bool,
) -> Result<DeveloperEnv, Unfound> {
    let mut vars = Vec::new();
    for line in dump.lines() {
        let Some((name, value)) = line.split_once('=') else {
            continue;
        };
        // `set` spells PATH `Path`: names are the same in any case.
        for wanted in PROMPT_VARS {
            if name.eq_ignore_ascii_case(wanted) {
                vars.push((wanted.to_string(), value.trim_end_matches('\r').to_string()));
            }
        }
    }
    let mut path = "";
    let mut include = "";
    for (name, value) in &vars {
        match name.as_str() {
            "PATH" => path = value,
            "INCLUDE" => include = value,
            _ => {}
        }
    }
    if include.trim().is_empty() {
        return Err(Unfound::NoEnvironment(script.to_string()));
    }
    let cl = on_path(path, "cl.exe", is_file);
    let lib = on_path(path, "lib.exe", is_file);
    let (Some(cl), Some(lib)) = (cl, lib) else {
        return Err(Unfound::NoTools(script.to_string()));
    };
    Ok(DeveloperEnv { cl, lib, vars })
}
