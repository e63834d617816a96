//! Visual Studio found from a plain shell, on fixtures of what a Windows
//! machine answers: its variables and files, vswhere's listing, and the `set`
//! listing that `vcvarsall.bat` leaves.

use super::toolchain::{select, Target};
use super::visual_studio::{find, locate, DeveloperEnv, Unfound};
use std::cell::RefCell;
use std::path::Path;

const VS2022: &str = r"C:\Program Files\Microsoft Visual Studio\2022\Community";
const VCVARS: &str =
    r"C:\Program Files\Microsoft Visual Studio\2022\Community\VC\Auxiliary\Build\vcvarsall.bat";
const VSWHERE: &str = r"C:\Program Files (x86)\Microsoft Visual Studio\Installer\vswhere.exe";
const CL: &str = r"C:\Program Files\Microsoft Visual Studio\2022\Community\VC\Tools\MSVC\14.38.33130\bin\HostX64\x64\cl.exe";
const LIB: &str = r"C:\Program Files\Microsoft Visual Studio\2022\Community\VC\Tools\MSVC\14.38.33130\bin\HostX64\x64\lib.exe";
const QUERY: &str =
    "-latest -products * -requires Microsoft.VisualStudio.Component.VC.Tools.x86.x64 -format text -nologo -utf8";

const MSVC: Target = Target {
    triple: "x86_64-pc-windows-msvc",
    os: "windows",
    env: "msvc",
    vendor: "pc",
    features: "",
};

/// vswhere's text listing of one installation, as it prints it.
const LISTING_2022: &str = "instanceId: 3f1c2a9e\r\n\
installDate: 12/4/2023 9:12:40 AM\r\n\
installationName: VisualStudio/17.8.3+34330.188\r\n\
installationPath: C:\\Program Files\\Microsoft Visual Studio\\2022\\Community\r\n\
installationVersion: 17.8.34330.188\r\n\
productId: Microsoft.VisualStudio.Product.Community\r\n\
isPrerelease: 0\r\n\
displayName: Visual Studio Community 2022\r\n";

const LISTING_2019_16_10: &str = "instanceId: 0b2d7c11\r\n\
installationPath: C:\\Program Files (x86)\\Microsoft Visual Studio\\2019\\BuildTools\r\n\
installationVersion: 16.10.31515.178\r\n\
productId: Microsoft.VisualStudio.Product.BuildTools\r\n";

/// What `set` prints after `vcvarsall.bat x64`, in part: `Path` as it spells
/// it, a value holding `=`, and variables the compile has no need of.
const SET_X64: &str = "ALLUSERSPROFILE=C:\\ProgramData\r\n\
DevEnvDir=C:\\Program Files\\Microsoft Visual Studio\\2022\\Community\\Common7\\IDE\\\r\n\
INCLUDE=C:\\Program Files\\Microsoft Visual Studio\\2022\\Community\\VC\\Tools\\MSVC\\14.38.33130\\include;C:\\Program Files (x86)\\Windows Kits\\10\\include\\10.0.22621.0\\ucrt\r\n\
LIB=C:\\Program Files\\Microsoft Visual Studio\\2022\\Community\\VC\\Tools\\MSVC\\14.38.33130\\lib\\x64;C:\\Program Files (x86)\\Windows Kits\\10\\lib\\10.0.22621.0\\ucrt\\x64\r\n\
LIBPATH=C:\\Program Files\\Microsoft Visual Studio\\2022\\Community\\VC\\Tools\\MSVC\\14.38.33130\\lib\\x64\r\n\
Path=C:\\Program Files\\Microsoft Visual Studio\\2022\\Community\\VC\\Tools\\MSVC\\14.38.33130\\bin\\HostX64\\x64;C:\\Windows\\system32;C:\\Users\\Zoë\\.cargo\\bin\r\n\
PROMPT=$P$G\r\n\
VSCMD_ARG_TGT_ARCH=x64\r\n\
__VSCMD_PREINIT_PATH=C:\\Windows\\system32;C:\\Users\\Zoë\\.cargo\\bin\r\n\
=C:=C:\\Users\\Zoë\r\n";

/// `SET_X64`'s variables as the compiler and the archiver get them.
fn prompt_vars() -> Vec<(String, String)> {
    let mut vars = Vec::new();
    for (name, value) in [
        (
            "INCLUDE",
            r"C:\Program Files\Microsoft Visual Studio\2022\Community\VC\Tools\MSVC\14.38.33130\include;C:\Program Files (x86)\Windows Kits\10\include\10.0.22621.0\ucrt",
        ),
        (
            "LIB",
            r"C:\Program Files\Microsoft Visual Studio\2022\Community\VC\Tools\MSVC\14.38.33130\lib\x64;C:\Program Files (x86)\Windows Kits\10\lib\10.0.22621.0\ucrt\x64",
        ),
        (
            "LIBPATH",
            r"C:\Program Files\Microsoft Visual Studio\2022\Community\VC\Tools\MSVC\14.38.33130\lib\x64",
        ),
        (
            "PATH",
            r"C:\Program Files\Microsoft Visual Studio\2022\Community\VC\Tools\MSVC\14.38.33130\bin\HostX64\x64;C:\Windows\system32;C:\Users\Zoë\.cargo\bin",
        ),
    ] {
        vars.push((name.to_string(), value.to_string()));
    }
    vars
}

fn found_2022() -> DeveloperEnv {
    DeveloperEnv {
        cl: CL.to_string(),
        lib: LIB.to_string(),
        vars: prompt_vars(),
    }
}

/// `text` as `cmd /u` writes it.
fn utf16(text: &str) -> Vec<u8> {
    let mut bytes = Vec::new();
    for unit in text.encode_utf16() {
        bytes.extend_from_slice(&unit.to_le_bytes());
    }
    bytes
}

/// A Windows machine: its variables, its files, and what each program
/// (by its path) prints; a program it lacks cannot be run.
struct Machine {
    vars: &'static [(&'static str, &'static str)],
    files: &'static [&'static str],
    programs: Vec<(&'static str, Vec<u8>)>,
}

/// A plain shell of a machine with Visual Studio 2022 and its C++ tools.
fn plain_2022() -> Machine {
    Machine {
        vars: &[("PATH", r"C:\Windows\system32;C:\Users\Zoë\.cargo\bin")],
        files: &[VSWHERE, VCVARS, CL, LIB],
        programs: vec![
            (VSWHERE, LISTING_2022.as_bytes().to_vec()),
            ("cmd.exe", utf16(SET_X64)),
        ],
    }
}

impl Machine {
    /// `find` for `arch` from an x86-64 host, and the command lines it ran.
    fn find(&self, arch: &str) -> (Result<Option<DeveloperEnv>, Unfound>, Vec<String>) {
        let ran = RefCell::new(Vec::new());
        let var = |name: &str| {
            for (key, value) in self.vars {
                if *key == name {
                    return Some(value.to_string());
                }
            }
            None
        };
        let is_file = |path: &str| self.files.contains(&path);
        let run = |program: &str, line: &str| {
            ran.borrow_mut().push(format!("{program} {line}"));
            for (name, output) in &self.programs {
                if *name == program {
                    return Some(output.clone());
                }
            }
            None
        };
        let result = find(arch, "x86_64", &var, &is_file, &run);
        (result, ran.into_inner())
    }
}

fn vcvars_line(arg: &str) -> String {
    format!("cmd.exe /u /s /c \"\"{VCVARS}\" {arg} >nul && set\"")
}

#[test]
fn a_plain_shell_gets_the_developer_prompt_of_the_newest_installation() {
    let (got, ran) = plain_2022().find("x86_64");
    assert_eq!(got, Ok(Some(found_2022())));
    assert_eq!(ran, [format!("{VSWHERE} {QUERY}"), vcvars_line("x64")]);
}

#[test]
fn each_missing_piece_is_told() {
    let plain = plain_2022();
    let cases: Vec<(&str, Machine, Unfound)> = vec![
        (
            "no installer, where ProgramFiles(x86) says",
            Machine {
                vars: &[("ProgramFiles(x86)", r"D:\Apps (x86)")],
                ..plain_2022()
            },
            Unfound::NoVswhere(
                r"D:\Apps (x86)\Microsoft Visual Studio\Installer\vswhere.exe".into(),
            ),
        ),
        (
            "no installation with the C++ tools",
            Machine {
                programs: vec![(VSWHERE, Vec::new())],
                ..plain_2022()
            },
            Unfound::NoInstallation("Microsoft.VisualStudio.Component.VC.Tools.x86.x64"),
        ),
        (
            "vswhere failed",
            Machine {
                programs: Vec::new(),
                ..plain_2022()
            },
            Unfound::NoInstallation("Microsoft.VisualStudio.Component.VC.Tools.x86.x64"),
        ),
        (
            "Visual Studio 2019 16.10, whose compiler ignores /std:c++20",
            Machine {
                programs: vec![(VSWHERE, LISTING_2019_16_10.as_bytes().to_vec())],
                ..plain_2022()
            },
            Unfound::TooOld {
                version: "16.10.31515.178".into(),
                path: r"C:\Program Files (x86)\Microsoft Visual Studio\2019\BuildTools".into(),
            },
        ),
        (
            "no vcvarsall.bat",
            Machine {
                files: &[VSWHERE, CL, LIB],
                ..plain_2022()
            },
            Unfound::NoVcvars(VCVARS.into()),
        ),
        (
            "vcvarsall.bat failed",
            Machine {
                programs: vec![(VSWHERE, LISTING_2022.as_bytes().to_vec())],
                ..plain_2022()
            },
            Unfound::NoEnvironment(format!("{VCVARS} x64")),
        ),
        (
            "vcvarsall.bat set no INCLUDE",
            Machine {
                programs: vec![
                    (VSWHERE, LISTING_2022.as_bytes().to_vec()),
                    ("cmd.exe", utf16("Path=C:\\Windows\r\nPROMPT=$P$G\r\n")),
                ],
                ..plain_2022()
            },
            Unfound::NoEnvironment(format!("{VCVARS} x64")),
        ),
        (
            "no cl.exe on the PATH it set",
            Machine {
                files: &[VSWHERE, VCVARS, LIB],
                ..plain_2022()
            },
            Unfound::NoTools(format!("{VCVARS} x64")),
        ),
    ];
    assert_eq!(
        plain.find("x86_64").0,
        Ok(Some(found_2022())),
        "the machine the cases change"
    );
    for (name, machine, want) in cases {
        assert_eq!(machine.find("x86_64").0, Err(want), "{name}");
    }
    assert_eq!(
        plain.find("thumbv7a").0,
        Err(Unfound::Arch("thumbv7a".into())),
        "an architecture Visual Studio has no compiler for"
    );
}

#[test]
fn a_developer_prompt_for_the_target_is_used_as_it_is() {
    const PROMPT_PATH: &str = r"C:\Windows\system32;C:\Program Files\Microsoft Visual Studio\2022\Community\VC\Tools\MSVC\14.38.33130\bin\HostX64\x64\";
    let cases: [(&str, &'static [(&'static str, &'static str)], bool); 5] = [
        (
            "a prompt for x64",
            &[
                ("PATH", PROMPT_PATH),
                ("INCLUDE", r"C:\VC\include"),
                ("VSCMD_ARG_TGT_ARCH", "x64"),
            ],
            true,
        ),
        (
            "INCLUDE and cl.exe set up by hand",
            &[("PATH", PROMPT_PATH), ("INCLUDE", r"C:\VC\include")],
            true,
        ),
        (
            "a prompt for x86",
            &[
                ("PATH", PROMPT_PATH),
                ("INCLUDE", r"C:\VC\include"),
                ("VSCMD_ARG_TGT_ARCH", "x86"),
            ],
            false,
        ),
        (
            "cl.exe on PATH, but no INCLUDE",
            &[("PATH", PROMPT_PATH), ("INCLUDE", " ")],
            false,
        ),
        (
            "INCLUDE, but no cl.exe on PATH",
            &[
                ("PATH", r"C:\Windows\system32"),
                ("INCLUDE", r"C:\VC\include"),
            ],
            false,
        ),
    ];
    for (name, vars, in_prompt) in cases {
        let (got, ran) = Machine {
            vars,
            ..plain_2022()
        }
        .find("x86_64");
        let want = if in_prompt { None } else { Some(found_2022()) };
        assert_eq!(got, Ok(want), "{name}");
        assert_eq!(ran.is_empty(), in_prompt, "{name}: {ran:?}");
    }
}

#[test]
fn another_architecture_asks_for_its_tools_and_its_cross_prompt() {
    let cases = [
        (
            "i686",
            "-requires Microsoft.VisualStudio.Component.VC.Tools.x86.x64 ",
            "x64_x86",
        ),
        (
            "aarch64",
            "-requires Microsoft.VisualStudio.Component.VC.Tools.ARM64 ",
            "x64_arm64",
        ),
    ];
    for (arch, requires, script_arg) in cases {
        let (got, ran) = plain_2022().find(arch);
        assert!(got.is_ok(), "{arch}: {got:?}");
        assert!(ran[0].contains(requires), "{arch}: {}", ran[0]);
        assert_eq!(ran[1], vcvars_line(script_arg), "{arch}");
    }
}

#[test]
fn a_set_listing_in_a_code_page_reads_as_well() {
    let machine = Machine {
        programs: vec![
            (VSWHERE, LISTING_2022.as_bytes().to_vec()),
            ("cmd.exe", SET_X64.as_bytes().to_vec()),
        ],
        ..plain_2022()
    };
    assert_eq!(machine.find("x86_64").0, Ok(Some(found_2022())));
}

#[test]
fn the_default_compiler_alone_is_moved_into_the_prompt() {
    let plain = plain_2022();
    let no_prompt = |_: &str| None;
    let is_file = |path: &str| plain.files.contains(&path);
    let run = |program: &str, _: &str| {
        for (name, output) in &plain.programs {
            if *name == program {
                return Some(output.clone());
            }
        }
        None
    };
    let cases: [(&str, &[(&str, &str)], &[&str], &[&str], bool); 4] = [
        ("cl.exe and lib.exe by default", &[], &[CL], &[LIB], true),
        (
            "behind a compiler cache, with the archiver named",
            &[("RUSTC_WRAPPER", "sccache"), ("AR", "llvm-lib")],
            &["sccache", CL],
            &["llvm-lib"],
            true,
        ),
        (
            "a compiler named",
            &[("CXX", "clang-cl")],
            &["clang-cl"],
            &["lib.exe"],
            false,
        ),
        (
            "a compiler named by its path",
            &[("CXX", r"C:\VS\bin\cl.exe")],
            &[r"C:\VS\bin\cl.exe"],
            &["lib.exe"],
            false,
        ),
    ];
    for (name, vars, compiler, archiver, moved) in cases {
        let var = |name: &str| {
            for (key, value) in vars {
                if *key == name {
                    return Some(value.to_string());
                }
            }
            None
        };
        let mut toolchain = select(&MSVC, &var, &|_| false, Path::new("/r"), "0");
        let watched = toolchain.watched.len();
        locate(
            &mut toolchain,
            "x86_64",
            "x86_64",
            &no_prompt,
            &is_file,
            &run,
        );
        assert_eq!(toolchain.compiler, compiler, "{name}");
        assert_eq!(toolchain.archiver, archiver, "{name}");
        let want_env = if moved { prompt_vars() } else { Vec::new() };
        assert_eq!(toolchain.tool_env, want_env, "{name}");
        let want_watched: &[&str] = if moved {
            &["INCLUDE", "VSCMD_ARG_TGT_ARCH"]
        } else {
            &[]
        };
        assert_eq!(toolchain.watched[watched..], *want_watched, "{name}");
        assert_eq!(toolchain.unfound, None, "{name}");
    }
}

#[test]
fn why_none_was_found_is_kept_for_the_failure() {
    let mut toolchain = select(&MSVC, &|_| None, &|_| false, Path::new("/r"), "0");
    locate(
        &mut toolchain,
        "x86_64",
        "x86_64",
        &|_| None,
        &|_| false,
        &|_, _| None,
    );
    assert_eq!(toolchain.compiler, ["cl.exe"]);
    assert_eq!(
        toolchain.unfound.as_deref(),
        Some(
            "No Visual Studio 2019 16.11 or later with the C++ tools was found for this shell: \
             there is no C:\\Program Files (x86)\\Microsoft Visual Studio\\Installer\\vswhere.exe. \
             Build from its Developer Command Prompt, or install it (the Build Tools will do)."
        )
    );
}
