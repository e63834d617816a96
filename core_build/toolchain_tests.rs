//! The toolchain chosen for each platform and environment, as a table. Run by
//! the adapter's `cargo test`, since a build script has no tests of its own.

use super::toolchain::{self, family_of, select, Family, Runtime, Target};
use std::path::{Path, PathBuf};

struct Case {
    name: &'static str,
    /// `HOST`, `CARGO_CFG_TARGET_OS`, `_ENV`, `_VENDOR`, `_FEATURE`.
    target: [&'static str; 5],
    vars: &'static [(&'static str, &'static str)],
    /// Paths that exist as files.
    files: &'static [&'static str],
    /// The compiler program (which may hold spaces).
    program: &'static str,
    /// The whole compile of `b.cpp`, words joined by spaces.
    compile: &'static str,
    /// The whole archive command of one object.
    archive: &'static str,
    /// The runtime library and whether it is linked statically.
    runtime: Option<(&'static str, bool)>,
}

const LINUX: [&str; 5] = [
    "x86_64-unknown-linux-gnu",
    "linux",
    "gnu",
    "unknown",
    "sse2",
];
const MACOS: [&str; 5] = ["aarch64-apple-darwin", "macos", "", "apple", "neon"];
const MSVC: [&str; 5] = ["x86_64-pc-windows-msvc", "windows", "msvc", "pc", "sse2"];
const MINGW: [&str; 5] = ["x86_64-pc-windows-gnu", "windows", "gnu", "pc", "sse2"];
const GNU_FLAGS: &str = "-std=c++20 -O2 -fvisibility=hidden -fPIC -I/r";
const GNU_OUT: &str = "-MMD -MF b.d -c b.cpp -o b.o";

const CASES: &[Case] = &[
    Case {
        name: "Linux, defaults",
        target: LINUX,
        vars: &[],
        files: &[],
        program: "c++",
        compile: "c++ -std=c++20 -O2 -fvisibility=hidden -fPIC -I/r -MMD -MF b.d -c b.cpp -o b.o",
        archive: "ar crsD libvireo_core.a b.o",
        runtime: Some(("stdc++", true)),
    },
    Case {
        name: "Linux, clang with libstdc++, flags of the user last",
        target: LINUX,
        vars: &[("CXX", "clang++"), ("CXXFLAGS", "-O3  -march=native")],
        files: &[],
        program: "clang++",
        compile: "clang++ -std=c++20 -O2 -fvisibility=hidden -fPIC -I/r -O3 -march=native -MMD -MF b.d -c b.cpp -o b.o",
        archive: "ar crsD libvireo_core.a b.o",
        runtime: Some(("stdc++", true)),
    },
    Case {
        name: "Linux, clang with libc++",
        target: LINUX,
        vars: &[("CXX", "clang++-14"), ("HOST_CXXFLAGS", "-stdlib=libc++")],
        files: &[],
        program: "clang++-14",
        compile: "clang++-14 -std=c++20 -O2 -fvisibility=hidden -fPIC -I/r -stdlib=libc++ -MMD -MF b.d -c b.cpp -o b.o",
        archive: "ar crsD libvireo_core.a b.o",
        runtime: Some(("c++", false)),
    },
    Case {
        name: "macOS on arm64, for Rust's oldest macOS there",
        target: MACOS,
        vars: &[],
        files: &[],
        program: "c++",
        compile: "c++ -std=c++20 -O2 -fvisibility=hidden -fPIC -mmacosx-version-min=11.0 -I/r -MMD -MF b.d -c b.cpp -o b.o",
        archive: "ar crs libvireo_core.a b.o",
        runtime: Some(("c++", false)),
    },
    Case {
        name: "macOS on x86-64, for Rust's oldest macOS there",
        target: ["x86_64-apple-darwin", "macos", "", "apple", "fxsr,sse,sse2,sse3"],
        vars: &[("MACOSX_DEPLOYMENT_TARGET", " ")],
        files: &[],
        program: "c++",
        compile: "c++ -std=c++20 -O2 -fvisibility=hidden -fPIC -mmacosx-version-min=10.12 -I/r -MMD -MF b.d -c b.cpp -o b.o",
        archive: "ar crs libvireo_core.a b.o",
        runtime: Some(("c++", false)),
    },
    Case {
        name: "macOS, for the MACOSX_DEPLOYMENT_TARGET of the Rust objects",
        target: MACOS,
        vars: &[("MACOSX_DEPLOYMENT_TARGET", "13.3\n"), ("HOST_MACOSX_DEPLOYMENT_TARGET", "9.0")],
        files: &[],
        program: "c++",
        compile: "c++ -std=c++20 -O2 -fvisibility=hidden -fPIC -mmacosx-version-min=13.3 -I/r -MMD -MF b.d -c b.cpp -o b.o",
        archive: "ar crs libvireo_core.a b.o",
        runtime: Some(("c++", false)),
    },
    Case {
        name: "FreeBSD",
        target: ["x86_64-unknown-freebsd", "freebsd", "", "unknown", ""],
        vars: &[],
        files: &[],
        program: "c++",
        compile: "c++ -std=c++20 -O2 -fvisibility=hidden -fPIC -I/r -MMD -MF b.d -c b.cpp -o b.o",
        archive: "ar crsD libvireo_core.a b.o",
        runtime: Some(("c++", false)),
    },
    Case {
        name: "OpenBSD, with the ports' g++ and its own runtime named",
        target: ["x86_64-unknown-openbsd", "openbsd", "", "unknown", ""],
        vars: &[("CXX", "eg++"), ("CXXSTDLIB", "estdc++")],
        files: &[],
        program: "eg++",
        compile: "eg++ -std=c++20 -O2 -fvisibility=hidden -fPIC -I/r -MMD -MF b.d -c b.cpp -o b.o",
        archive: "ar crsD libvireo_core.a b.o",
        runtime: Some(("estdc++", false)),
    },
    Case {
        name: "Windows, MSVC, with the C runtime's DLL as Rust links it",
        target: MSVC,
        vars: &[],
        files: &[],
        program: "cl.exe",
        compile: "cl.exe /nologo /std:c++20 /EHsc /MD /O2 /utf-8 /Brepro /I/r /c b.cpp /Fob.obj",
        archive: "lib.exe /NOLOGO /Brepro /OUT:vireo_core.lib b.obj",
        runtime: None,
    },
    Case {
        name: "Windows, MSVC, with the static C runtime (+crt-static)",
        target: ["x86_64-pc-windows-msvc", "windows", "msvc", "pc", "crt-static,fxsr,sse,sse2"],
        vars: &[],
        files: &[],
        program: "cl.exe",
        compile: "cl.exe /nologo /std:c++20 /EHsc /MT /O2 /utf-8 /Brepro /I/r /c b.cpp /Fob.obj",
        archive: "lib.exe /NOLOGO /Brepro /OUT:vireo_core.lib b.obj",
        runtime: None,
    },
    Case {
        name: "Windows, MSVC: a feature that only starts with crt-static; .EXE in capitals",
        target: ["x86_64-pc-windows-msvc", "windows", "msvc", "pc", "crt-static-x,sse2"],
        vars: &[("AR", "C:\\VS\\bin\\LIB.EXE"), ("RUSTC_WRAPPER", "C:\\bin\\SCCACHE.EXE")],
        files: &["C:\\VS\\bin\\LIB.EXE"],
        program: "C:\\bin\\SCCACHE.EXE",
        compile: "C:\\bin\\SCCACHE.EXE cl.exe /nologo /std:c++20 /EHsc /MD /O2 /utf-8 /Brepro /I/r /c b.cpp /Fob.obj",
        archive: "C:\\VS\\bin\\LIB.EXE /NOLOGO /Brepro /OUT:vireo_core.lib b.obj",
        runtime: None,
    },
    Case {
        name: "Windows, GNU, its libstdc++ linked in",
        target: MINGW,
        vars: &[],
        files: &[],
        program: "g++",
        compile: "g++ -std=c++20 -O2 -fvisibility=hidden -I/r -MMD -MF b.d -c b.cpp -o b.o",
        archive: "ar crsD libvireo_core.a b.o",
        runtime: Some(("stdc++", true)),
    },
    Case {
        name: "Windows, GNU, CXXSTDLIB=stdc++ links its DLL",
        target: MINGW,
        vars: &[("CXXSTDLIB", "stdc++")],
        files: &[],
        program: "g++",
        compile: "g++ -std=c++20 -O2 -fvisibility=hidden -I/r -MMD -MF b.d -c b.cpp -o b.o",
        archive: "ar crsD libvireo_core.a b.o",
        runtime: Some(("stdc++", false)),
    },
    Case {
        // `cargo build --target aarch64-unknown-linux-gnu` on x86_64: the
        // plug-in is built for the host, and must ignore the target's tools.
        name: "cross build: the host's variables, never the target's",
        target: LINUX,
        vars: &[
            ("CXX_aarch64_unknown_linux_gnu", "aarch64-linux-gnu-g++"),
            ("CXXFLAGS_aarch64-unknown-linux-gnu", "-march=armv8-a"),
            ("AR_aarch64_unknown_linux_gnu", "aarch64-linux-gnu-ar"),
            ("TARGET_CXX", "aarch64-linux-gnu-g++"),
            ("CXX", "aarch64-linux-gnu-g++"),
            ("HOST_CXX", "g++-12"),
            ("CXXFLAGS", "-march=armv8-a"),
            ("HOST_CXXFLAGS", ""),
        ],
        files: &[],
        program: "g++-12",
        compile: "g++-12 -std=c++20 -O2 -fvisibility=hidden -fPIC -I/r -MMD -MF b.d -c b.cpp -o b.o",
        archive: "ar crsD libvireo_core.a b.o",
        runtime: Some(("stdc++", true)),
    },
    Case {
        name: "the triple's own variables first, hyphens before underscores",
        target: LINUX,
        vars: &[
            ("CXX_x86_64-unknown-linux-gnu", "clang++-13"),
            ("CXX_x86_64_unknown_linux_gnu", "g++-11"),
            ("HOST_CXX", "g++-12"),
            ("AR_x86_64_unknown_linux_gnu", "llvm-ar-14"),
            ("AR", "gcc-ar"),
        ],
        files: &[],
        program: "clang++-13",
        compile: "clang++-13 -std=c++20 -O2 -fvisibility=hidden -fPIC -I/r -MMD -MF b.d -c b.cpp -o b.o",
        archive: "llvm-ar-14 crsD libvireo_core.a b.o",
        runtime: Some(("stdc++", true)),
    },
    Case {
        name: "a dot in the triple is an underscore as well",
        target: ["thumbv8m.main-none-eabi", "none", "", "unknown", ""],
        vars: &[
            ("CXX_thumbv8m_main_none_eabi", "arm-none-eabi-g++"),
            ("AR_thumbv8m_main_none_eabi", "arm-none-eabi-ar"),
        ],
        files: &[],
        program: "arm-none-eabi-g++",
        compile: "arm-none-eabi-g++ -std=c++20 -O2 -fvisibility=hidden -fPIC -I/r -MMD -MF b.d -c b.cpp -o b.o",
        archive: "arm-none-eabi-ar crsD libvireo_core.a b.o",
        runtime: Some(("stdc++", false)),
    },
    Case {
        name: "a compiler cache as RUSTC_WRAPPER wraps the C++ compiler too",
        target: LINUX,
        vars: &[("RUSTC_WRAPPER", "/home/u/.cargo/bin/sccache"), ("CXX", "g++")],
        files: &[],
        program: "/home/u/.cargo/bin/sccache",
        compile: "/home/u/.cargo/bin/sccache g++ -std=c++20 -O2 -fvisibility=hidden -fPIC -I/r -MMD -MF b.d -c b.cpp -o b.o",
        archive: "ar crsD libvireo_core.a b.o",
        runtime: Some(("stdc++", true)),
    },
    Case {
        name: "a cache already in CXX is not doubled; another wrapper is no cache",
        target: LINUX,
        vars: &[("RUSTC_WRAPPER", "ccache"), ("CXX", "ccache g++ -m64")],
        files: &[],
        program: "ccache",
        compile: "ccache g++ -m64 -std=c++20 -O2 -fvisibility=hidden -fPIC -I/r -MMD -MF b.d -c b.cpp -o b.o",
        archive: "ar crsD libvireo_core.a b.o",
        runtime: Some(("stdc++", true)),
    },
    Case {
        name: "a wrapper that is not a cache leaves the compiler alone",
        target: LINUX,
        vars: &[("RUSTC_WRAPPER", "/usr/bin/clippy-driver")],
        files: &[],
        program: "c++",
        compile: "c++ -std=c++20 -O2 -fvisibility=hidden -fPIC -I/r -MMD -MF b.d -c b.cpp -o b.o",
        archive: "ar crsD libvireo_core.a b.o",
        runtime: Some(("stdc++", true)),
    },
    Case {
        name: "a CXX and an AR that name files with spaces are one program each",
        target: MSVC,
        vars: &[
            ("CXX", "C:\\Program Files\\LLVM\\bin\\clang-cl.exe"),
            ("AR", "C:\\Program Files\\LLVM\\bin\\llvm-lib.exe"),
        ],
        files: &["C:\\Program Files\\LLVM\\bin\\clang-cl.exe", "C:\\Program Files\\LLVM\\bin\\llvm-lib.exe"],
        program: "C:\\Program Files\\LLVM\\bin\\clang-cl.exe",
        compile: "C:\\Program Files\\LLVM\\bin\\clang-cl.exe /nologo /std:c++20 /EHsc /MD /O2 /utf-8 /Brepro /I/r /c b.cpp /Fob.obj",
        archive: "C:\\Program Files\\LLVM\\bin\\llvm-lib.exe /NOLOGO /OUT:vireo_core.lib b.obj",
        runtime: None,
    },
    Case {
        name: "an empty CXXSTDLIB links no runtime; blank CXX is the default",
        target: LINUX,
        vars: &[("CXXSTDLIB", ""), ("CXX", "  ")],
        files: &[],
        program: "c++",
        compile: "c++ -std=c++20 -O2 -fvisibility=hidden -fPIC -I/r -MMD -MF b.d -c b.cpp -o b.o",
        archive: "ar crsD libvireo_core.a b.o",
        runtime: None,
    },
    Case {
        name: "CXXSTDLIB=stdc++ links the system's shared libstdc++",
        target: LINUX,
        vars: &[("HOST_CXXSTDLIB", "stdc++")],
        files: &[],
        program: "c++",
        compile: "c++ -std=c++20 -O2 -fvisibility=hidden -fPIC -I/r -MMD -MF b.d -c b.cpp -o b.o",
        archive: "ar crsD libvireo_core.a b.o",
        runtime: Some(("stdc++", false)),
    },
];

fn toolchain_of(
    case_target: [&str; 5],
    vars: &[(&str, &str)],
    files: &[&str],
    opt: &str,
) -> toolchain::Toolchain {
    let [triple, os, env, vendor, features] = case_target;
    let target = Target {
        triple,
        os,
        env,
        vendor,
        features,
    };
    let var = |name: &str| {
        vars.iter()
            .find(|(k, _)| *k == name)
            .map(|(_, v)| v.to_string())
    };
    let is_file = |path: &str| files.contains(&path);
    select(&target, &var, &is_file, Path::new("/r"), opt)
}

fn words(command: std::process::Command) -> String {
    let mut all = vec![command.get_program().to_string_lossy().into_owned()];
    all.extend(command.get_args().map(|a| a.to_string_lossy().into_owned()));
    all.join(" ")
}

#[test]
fn each_platform_and_environment_gets_its_commands() {
    let mut failures = Vec::new();
    for case in CASES {
        // `cargo build` of a proc-macro: OPT_LEVEL is 0 in both profiles.
        let tc = toolchain_of(case.target, case.vars, case.files, "0");
        let object = Path::new("b.cpp").with_extension(tc.object_extension());
        let compile = words(tc.compile(Path::new("b.cpp"), Path::new(&object), Path::new("b.d")));
        let archive = words(tc.archive(
            Path::new(&tc.library_file("vireo_core")),
            &[PathBuf::from(&object)],
        ));
        // Freshness needs the depfile the compile command promises.
        assert_eq!(
            tc.writes_depfile(),
            compile.contains(" -MF b.d "),
            "{}",
            case.name
        );
        let runtime = tc
            .runtime
            .as_ref()
            .map(|Runtime { name, link_static }| (name.as_str(), *link_static));
        let got = (
            tc.compiler[0].as_str(),
            compile.as_str(),
            archive.as_str(),
            runtime,
        );
        let want = (case.program, case.compile, case.archive, case.runtime);
        if got != want {
            failures.push(format!("{}:\n  got  {got:?}\n  want {want:?}", case.name));
        }
    }
    assert!(failures.is_empty(), "{}", failures.join("\n"));
}

#[test]
fn each_system_links_the_runtime_of_its_own_compiler() {
    // NetBSD and DragonFly ship g++ and libstdc++; the others clang's libc++.
    let cases = [
        ("freebsd", "c++"),
        ("openbsd", "c++"),
        ("netbsd", "stdc++"),
        ("dragonfly", "stdc++"),
        ("ios", "c++"),
        ("android", "c++_shared"),
    ];
    for (os, want) in cases {
        let triple = format!("x86_64-unknown-{os}");
        let tc = toolchain_of([&triple, os, "", "unknown", ""], &[], &[], "0");
        let runtime = tc.runtime.expect("a C++ runtime");
        assert_eq!(
            (runtime.name.as_str(), runtime.link_static),
            (want, false),
            "{os}"
        );
    }
}

#[test]
fn a_size_level_is_kept_and_every_other_level_optimises() {
    for (opt, want) in [
        ("0", "-O2"),
        ("1", "-O2"),
        ("3", "-O2"),
        ("s", "-Os"),
        ("z", "-Os"),
    ] {
        let tc = toolchain_of(LINUX, &[], &[], opt);
        let got = words(tc.compile(Path::new("b.cpp"), Path::new("b.o"), Path::new("b.d")));
        let expected = format!("c++ {} {GNU_OUT}", GNU_FLAGS.replace("-O2", want));
        assert_eq!(got, expected, "OPT_LEVEL={opt}");
    }
}

#[test]
fn apple_archives_are_dated_zero_through_the_environment() {
    let apple = toolchain_of(MACOS, &[], &[], "0");
    assert_eq!(apple.archiver_env, [("ZERO_AR_DATE", "1")]);
    assert!(toolchain_of(LINUX, &[], &[], "0").archiver_env.is_empty());
}

#[test]
fn every_variable_consulted_is_watched() {
    let tc = toolchain_of(LINUX, &[("CXX", "g++")], &[], "0");
    let mut want = Vec::new();
    for var in ["CXX", "CXXFLAGS", "AR", "CXXSTDLIB"] {
        want.push(format!("{var}_x86_64-unknown-linux-gnu"));
        want.push(format!("{var}_x86_64_unknown_linux_gnu"));
        want.push(format!("HOST_{var}"));
        want.push(var.to_string());
    }
    want.push("RUSTC_WRAPPER".to_string());
    assert_eq!(tc.watched, want);
    // The version the objects are for, on macOS alone.
    let macos = toolchain_of(MACOS, &[], &[], "0");
    want.push("MACOSX_DEPLOYMENT_TARGET".to_string());
    assert_eq!(macos.watched[16..], want[16..]);
}

#[test]
fn the_family_is_read_from_the_preprocessed_probe() {
    let cases = [
        (
            "g++ -E",
            "# 0 \"family.cpp\"\n# 0 \"<built-in>\"\n# 1 \"family.cpp\"\n\n\n\n\nvireo_family_gcc\n",
            Family::Gcc,
        ),
        (
            "clang++ -E",
            "# 1 \"family.cpp\"\n# 1 \"<built-in>\" 1\nvireo_family_other\n",
            Family::Other,
        ),
        ("a program that printed nothing", "", Family::Other),
        ("the marker inside other text", "x vireo_family_gcc y\n", Family::Other),
    ];
    for (name, preprocessed, want) in cases {
        assert_eq!(family_of(preprocessed), want, "{name}");
    }
}

#[test]
fn g_plus_plus_alone_gets_its_flags_ahead_of_the_users() {
    let cases: [(&str, [&str; 5], &[(&str, &str)], &str, Family, &str); 5] = [
        (
            "g++",
            LINUX,
            &[("CXXFLAGS", "-O3")],
            "0",
            Family::Gcc,
            "c++ -std=c++20 -O1 -finline-small-functions -finline-functions -fstore-merging \
             -foptimize-sibling-calls -fcaller-saves -foptimize-strlen -ftree-slp-vectorize \
             -fno-tree-loop-optimize -fno-tree-ccp -fno-tree-dce -fno-dse -fno-if-conversion \
             -fno-cprop-registers -fno-tree-copy-prop -fno-tree-slsr -fno-tree-phiprop \
             -fno-ipa-reference -fno-ipa-profile -fno-if-conversion2 -fno-lifetime-dse \
             -fno-tree-pta -fno-ipa-modref -fno-compare-elim -fvisibility=hidden -fPIC -I/r -O3 -E p.cpp",
        ),
        (
            "g++ for size",
            LINUX,
            &[("CXXFLAGS", "-fschedule-insns2")],
            "s",
            Family::Gcc,
            "c++ -std=c++20 -Os -fvisibility=hidden -fPIC -I/r -fno-schedule-insns2 -fschedule-insns2 -E p.cpp",
        ),
        (
            "clang, which would warn of them",
            LINUX,
            &[("CXX", "clang++ -m64")],
            "0",
            Family::Other,
            "clang++ -m64 -std=c++20 -O2 -fvisibility=hidden -fPIC -I/r -E p.cpp",
        ),
        (
            "MinGW g++",
            MINGW,
            &[],
            "z",
            Family::Gcc,
            "g++ -std=c++20 -Os -fvisibility=hidden -I/r -fno-schedule-insns2 -E p.cpp",
        ),
        (
            "MSVC, whatever it answered",
            MSVC,
            &[],
            "0",
            Family::Gcc,
            "cl.exe /nologo /std:c++20 /EHsc /MD /O2 /utf-8 /Brepro /I/r -E p.cpp",
        ),
    ];
    for (name, target, vars, opt, family, want) in cases {
        let tc = toolchain_of(target, vars, &[], opt).for_family(family);
        let got = words(tc.preprocess(Path::new("p.cpp")));
        assert_eq!(got, want, "{name}");
    }
}
