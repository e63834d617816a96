//! Which programs build the C++ core and how they are called, chosen from the
//! target and the environment alone: no file is read and nothing is run, so
//! that every platform can be checked from any one (`toolchain_tests.rs`).
//! The one thing only the compiler can tell, which compiler it is, is asked
//! by `family.rs` and handed back to `for_family`.

use super::text::{self, push_words, same_ignoring_case};
use std::ffi::OsString;
use std::path::{Path, PathBuf};
use std::process::Command;

/// The machine the plug-in runs on, as cargo describes it. A proc-macro runs
/// inside the compiler, so this is the host (`HOST`, which equals `TARGET`
/// for a proc-macro, and its `CARGO_CFG_TARGET_*`).
pub struct Target<'a> {
    pub triple: &'a str,
    pub os: &'a str,
    pub env: &'a str,
    pub vendor: &'a str,
    /// `CARGO_CFG_TARGET_FEATURE`: comma-separated, `crt-static` among them
    /// when the C runtime is linked statically.
    pub features: &'a str,
}

// Each trait implemented here, derived or not, is checked against every
// implementation of it in std, on every clean build: the build asks which
// variant with `matches!`, and the tests alone derive `Debug` and `Eq`.
// `Family` is copied and compared by the batches.

/// How a compiler and an archiver take their arguments.
pub enum Style {
    /// g++, clang++ and the compilers that mimic them.
    Gnu,
    /// `cl.exe` (or `clang-cl`) and `lib.exe`.
    Msvc,
}

/// Which compiler a GNU-style program is, for the flags only one of them
/// takes: told by the compiler's own predefined macros (`FAMILY_PROBE`).
#[derive(Clone, Copy, PartialEq)]
#[cfg_attr(test, derive(Debug))]
pub enum Family {
    Gcc,
    /// clang (which also defines `__GNUC__`), MSVC, or a compiler that did
    /// not answer.
    Other,
}

/// Preprocessed, it leaves the one word that names its compiler.
pub const FAMILY_PROBE: &str = "#if defined(__clang__) || !defined(__GNUC__)
vireo_family_other
#else
vireo_family_gcc
#endif
";

/// The family a compiler named by preprocessing `FAMILY_PROBE`.
pub fn family_of(preprocessed: &str) -> Family {
    let mut rest = preprocessed;
    while let Some(line) = text::next_line(&mut rest) {
        if text::trim(line) == "vireo_family_gcc" {
            return Family::Gcc;
        }
    }
    Family::Other
}

/// The C++ runtime the plug-in links, if any.
#[cfg_attr(test, derive(Debug, PartialEq, Eq))]
pub struct Runtime {
    pub name: String,
    pub link_static: bool,
}

/// Everything needed to compile the core and archive it.
pub struct Toolchain {
    pub style: Style,
    /// `Other` until `for_family` is told the compiler's family.
    pub family: Family,
    /// The compiler program, preceded by a compiler cache when one wraps it.
    pub compiler: Vec<String>,
    /// The flags of every compile: ours first, then the user's.
    pub flags: Vec<String>,
    /// Where the user's flags start in `flags`.
    user_flags_at: usize,
    pub archiver: Vec<String>,
    /// Environment the archiver needs to write a reproducible archive.
    pub archiver_env: &'static [(&'static str, &'static str)],
    pub runtime: Option<Runtime>,
    /// Every variable that was consulted, for `rerun-if-env-changed`.
    pub watched: Vec<String>,
    /// The environment of the compiler and the archiver beside the build
    /// script's: the developer prompt's, where one was found for them
    /// (`visual_studio.rs`, on Windows hosts alone).
    #[cfg(any(windows, test))]
    pub tool_env: Vec<(String, String)>,
    /// Why no Visual Studio was found for `cl.exe`, for the message of a
    /// compile that then fails.
    #[cfg(any(windows, test))]
    pub unfound: Option<String>,
}

/// Chooses the toolchain. `var` reads an environment variable and `is_file`
/// says whether a path names an existing file; `include` is the folder the
/// core's `#include`s start from; `opt_level` is cargo's `OPT_LEVEL`.
pub fn select(
    target: &Target,
    var: &dyn Fn(&str) -> Option<String>,
    is_file: &dyn Fn(&str) -> bool,
    include: &Path,
    opt_level: &str,
) -> Toolchain {
    let mut watched = Vec::new();
    let cxx = most_specific("CXX", target.triple, var, &mut watched);
    let cxxflags = most_specific("CXXFLAGS", target.triple, var, &mut watched);
    let ar = most_specific("AR", target.triple, var, &mut watched);
    let stdlib = most_specific("CXXSTDLIB", target.triple, var, &mut watched);
    watched.push("RUSTC_WRAPPER".to_string());

    let style = if target.env == "msvc" {
        Style::Msvc
    } else {
        Style::Gnu
    };
    let default_cxx = match style {
        Style::Msvc => "cl.exe",
        Style::Gnu if target.os == "windows" => "g++",
        Style::Gnu => "c++",
    };
    // The words after the program (`g++ -m64`) are flags like any other.
    let mut flags = program(cxx.as_deref(), default_cxx, is_file);
    let mut compiler = Vec::with_capacity(2);
    compiler.push(flags.remove(0));
    if let Some(cache) = var("RUSTC_WRAPPER") {
        if is_compiler_cache(&cache) && stem(&compiler[0]) != stem(&cache) {
            compiler.insert(0, cache);
        }
    }

    let mut include_flag = String::new();
    match style {
        Style::Gnu => {
            push_all(
                &mut flags,
                &["-std=c++20", gnu_opt(opt_level), "-fvisibility=hidden"],
            );
            if target.os != "windows" {
                flags.push("-fPIC".to_string());
            }
            if target.os == "macos" {
                flags.push(macos_version(target.triple, var));
                watched.push(MACOS_VERSION.to_string());
            }
            include_flag.push_str("-I");
        }
        Style::Msvc => {
            // The C runtime that Rust links: the static one with
            // `+crt-static`, else the DLL; two in one program would each keep
            // their own heap. `/utf-8`: the sources are UTF-8, whatever the
            // machine's code page. `/Brepro`: no date in the objects.
            let crt = if has_feature(target.features, "crt-static") {
                "/MT"
            } else {
                "/MD"
            };
            push_all(
                &mut flags,
                &[
                    "/nologo",
                    "/std:c++20",
                    "/EHsc",
                    crt,
                    "/O2",
                    "/utf-8",
                    "/Brepro",
                ],
            );
            include_flag.push_str("/I");
        }
    }
    text::append_display(&mut include_flag, &include.display());
    flags.push(include_flag);
    let user_flags_at = flags.len();
    if let Some(cxxflags) = &cxxflags {
        push_words(&mut flags, cxxflags);
    }

    let default_ar = match style {
        Style::Gnu => "ar",
        Style::Msvc => "lib.exe",
    };
    let archiver = program(ar.as_deref(), default_ar, is_file);
    // Apple's `ar` has no `D` modifier; it zeroes dates when told so.
    let archiver_env: &[(&str, &str)] = if target.vendor == "apple" {
        &[("ZERO_AR_DATE", "1")]
    } else {
        &[]
    };
    let runtime = match stdlib {
        // Named by the user: linked as a shared library, as named.
        Some(name) if text::trim(&name).is_empty() => None,
        Some(name) => Some(Runtime {
            name: text::trim(&name).to_string(),
            link_static: false,
        }),
        None => default_runtime(target, &style, &flags),
    };
    Toolchain {
        style,
        family: Family::Other,
        compiler,
        flags,
        user_flags_at,
        archiver,
        archiver_env,
        runtime,
        watched,
        #[cfg(any(windows, test))]
        tool_env: Vec::new(),
        #[cfg(any(windows, test))]
        unfound: None,
    }
}

impl Toolchain {
    /// The same toolchain with the flags of its compiler's family: for g++,
    /// `GCC_OPTIMISATION` in place of `-O2`, or one pass less with `-Os`.
    /// The user's flags stay last, so that theirs still win.
    pub fn for_family(mut self, family: Family) -> Toolchain {
        if !matches!(self.style, Style::Gnu) || !matches!(family, Family::Gcc) {
            return self;
        }
        self.family = family;
        let mut at = 0;
        while at < self.user_flags_at && self.flags[at] != "-O2" {
            at += 1;
        }
        if at < self.user_flags_at {
            self.flags.remove(at);
            for flag in GCC_OPTIMISATION {
                self.flags.insert(at, flag.to_string());
                at += 1;
            }
            self.user_flags_at += GCC_OPTIMISATION.len() - 1;
        } else {
            // The second scheduling pass only reorders instructions after
            // register allocation, which an out-of-order processor does
            // itself; it takes a twentieth of the core's compile, and
            // leaves every expansion's instruction count as it was.
            self.flags
                .insert(self.user_flags_at, "-fno-schedule-insns2".to_string());
            self.user_flags_at += 1;
        }
        self
    }

    /// The compiler, with its cache and first arguments, ready for more;
    /// nothing is run until the caller runs it.
    pub fn compiler_command(&self) -> Command {
        let mut command = Command::new(&self.compiler[0]);
        command.args(&self.compiler[1..]);
        #[cfg(any(windows, test))]
        for (name, value) in &self.tool_env {
            command.env(name, value);
        }
        command
    }

    /// The compiler and the flags of every compile as one line: what a
    /// compile's freshness stamp records and a failure shows.
    pub fn command_line(&self) -> String {
        let mut line = words(&self.compiler);
        append_words(&mut line, &self.flags);
        line
    }

    /// The compiler with the flags of every compile. The arguments go onto
    /// the command one by one, with no list of them to build and compile.
    fn compiler_with_flags(&self) -> Command {
        let mut command = self.compiler_command();
        command.args(&self.flags);
        command
    }

    /// The command that preprocesses `source` to stdout with the flags of
    /// every compile (for `FAMILY_PROBE`).
    pub fn preprocess(&self, source: &Path) -> Command {
        let mut command = self.compiler_with_flags();
        command.arg("-E").arg(source);
        command
    }

    /// The extension of an object's file name.
    pub fn object_extension(&self) -> &'static str {
        match self.style {
            Style::Gnu => "o",
            Style::Msvc => "obj",
        }
    }

    /// The command that compiles `source` into `object` and, where the
    /// compiler can, lists the headers read in `depfile`.
    pub fn compile(&self, source: &Path, object: &Path, depfile: &Path) -> Command {
        let mut command = self.compiler_with_flags();
        match self.style {
            Style::Gnu => {
                command.arg("-MMD").arg("-MF").arg(depfile);
                command.arg("-c").arg(source).arg("-o").arg(object);
            }
            Style::Msvc => {
                command.arg("/c").arg(source).arg(glued("/Fo", object));
            }
        }
        command
    }

    /// The file name of the archive that the linker finds as `name`.
    pub fn library_file(&self, name: &str) -> String {
        let mut file = String::new();
        match self.style {
            Style::Gnu => text::append(&mut file, &["lib", name, ".a"]),
            Style::Msvc => text::append(&mut file, &[name, ".lib"]),
        }
        file
    }

    /// Whether `compile` writes a make-style depfile.
    pub fn writes_depfile(&self) -> bool {
        matches!(self.style, Style::Gnu)
    }

    /// The archiver, with its first arguments and its environment, writing a
    /// new `library` holding `objects`, with no dates, owners or modes that
    /// differ between builds.
    pub fn archive(&self, library: &Path, objects: &[PathBuf]) -> Command {
        let mut command = Command::new(&self.archiver[0]);
        command.args(&self.archiver[1..]);
        for (name, value) in self.archiver_env {
            command.env(name, value);
        }
        #[cfg(any(windows, test))]
        for (name, value) in &self.tool_env {
            command.env(name, value);
        }
        match self.style {
            Style::Gnu if !self.archiver_env.is_empty() => command.arg("crs").arg(library),
            Style::Gnu => command.arg("crsD").arg(library),
            Style::Msvc => {
                command.arg("/NOLOGO");
                // `lib.exe` dates its members unless told not to; `llvm-lib`
                // writes no dates, and knows no `/Brepro`.
                if same_ignoring_case(stem(&self.archiver[0]).as_bytes(), b"lib") {
                    command.arg("/Brepro");
                }
                command.arg(glued("/OUT:", library))
            }
        };
        command.args(objects);
        command
    }
}

/// The value of `name` for `triple`, most specific first: `NAME_<triple>`,
/// `NAME_<triple_with_underscores>`, `HOST_NAME`, `NAME`. The plug-in runs on
/// the host, so a `TARGET_NAME` or another triple's variable is never read.
fn most_specific(
    name: &str,
    triple: &str,
    var: &dyn Fn(&str) -> Option<String>,
    watched: &mut Vec<String>,
) -> Option<String> {
    // `-` and `.` are ASCII: the parts between them are whole characters.
    let bytes = triple.as_bytes();
    let mut underscored = String::with_capacity(bytes.len());
    let mut start = 0;
    for at in 0..bytes.len() {
        if bytes[at] == b'-' || bytes[at] == b'.' {
            underscored.push_str(&triple[start..at]);
            underscored.push_str("_");
            start = at + 1;
        }
    }
    underscored.push_str(&triple[start..bytes.len()]);
    let mut found = None;
    for &(before, after) in &[
        ("", triple),
        ("", underscored.as_str()),
        ("HOST_", ""),
        ("", ""),
    ] {
        let mut candidate = String::from(before);
        candidate.push_str(name);
        if !after.is_empty() {
            candidate.push_str("_");
            candidate.push_str(after);
        }
        if found.is_none() {
            found = var(&candidate);
        }
        let mut seen = false;
        for other in watched.iter() {
            seen |= *other == candidate;
        }
        if !seen {
            watched.push(candidate);
        }
    }
    found
}

/// A program named by a variable: a path to an existing file is one program,
/// spaces and all; otherwise the first word is the program and the rest are
/// its first arguments (`ccache g++`). Unset or blank: the default.
fn program(value: Option<&str>, default: &str, is_file: &dyn Fn(&str) -> bool) -> Vec<String> {
    let value = match value {
        Some(value) => text::trim(value),
        None => "",
    };
    let mut words = Vec::new();
    if value.is_empty() {
        words.push(default.to_string());
    } else if is_file(value) {
        words.push(value.to_string());
    } else {
        push_words(&mut words, value);
    }
    words
}

/// Whether the comma-separated `features` hold `feature`.
fn has_feature(features: &str, feature: &str) -> bool {
    let (list, wanted) = (features.as_bytes(), feature.as_bytes());
    let mut start = 0;
    let mut end = 0;
    while end <= list.len() {
        if end == list.len() || list[end] == b',' {
            if list[start..end] == *wanted {
                return true;
            }
            start = end + 1;
        }
        end += 1;
    }
    false
}

/// Where the macOS version the objects are for comes from.
const MACOS_VERSION: &str = "MACOSX_DEPLOYMENT_TARGET";

/// The flag of the oldest macOS the objects are for: the one the Rust
/// objects beside them are for, `MACOSX_DEPLOYMENT_TARGET` or else the Rust
/// target's own (`rustc --print deployment-target`: 11.0 for arm64, 10.12
/// for x86-64), so that the linker does not warn of objects for a newer
/// system than the program's. The other Apple systems run no compiler, and
/// so no plug-in.
fn macos_version(triple: &str, var: &dyn Fn(&str) -> Option<String>) -> String {
    let mut flag = String::from("-mmacosx-version-min=");
    let set = var(MACOS_VERSION).unwrap_or_default();
    let set = text::trim(&set);
    if !set.is_empty() {
        flag.push_str(set);
    } else if let [b'a', b'a', b'r', b'c', b'h', b'6', b'4', ..]
    | [b'a', b'r', b'm', b'6', b'4', ..] = triple.as_bytes()
    {
        flag.push_str("11.0");
    } else {
        flag.push_str("10.12");
    }
    flag
}

/// An argument of `flag` with `path` glued to it (`/Fo<object>`).
fn glued(flag: &str, path: &Path) -> OsString {
    let mut arg = OsString::from(flag);
    arg.push(path);
    arg
}

/// Pushes each of `items`.
fn push_all(list: &mut Vec<String>, items: &[&str]) {
    for item in items {
        list.push(item.to_string());
    }
}

/// `words` with a space between each two: what `join` does, without its
/// generic code to compile.
pub fn words(list: &[String]) -> String {
    let mut line = String::new();
    append_words(&mut line, list);
    line
}

/// Appends `words` to `line`, each after a space unless `line` is empty.
fn append_words(line: &mut String, words: &[String]) {
    for word in words {
        if !line.is_empty() {
            line.push_str(" ");
        }
        line.push_str(word);
    }
}

/// The program's file name without `.exe`, which Windows spells in any case.
fn stem(program: &str) -> &str {
    let bytes = program.as_bytes();
    let mut start = bytes.len();
    while start > 0 && !matches!(bytes[start - 1], b'/' | b'\\') {
        start -= 1;
    }
    let mut end = bytes.len();
    if end - start > 4 && same_ignoring_case(&bytes[end - 4..end], b".exe") {
        end -= 4;
    }
    &program[start..end]
}

fn is_compiler_cache(wrapper: &str) -> bool {
    let name = stem(text::trim(wrapper)).as_bytes();
    same_ignoring_case(name, b"sccache") || same_ignoring_case(name, b"ccache")
}

/// g++'s `-O2` for the core: `-O1` and the passes of `-O2` that make its
/// expansions cheaper, less the passes that cost more than they gave or gave
/// nothing.
/// Measured with g++ 12 against `-O2`: the compile takes 38 % fewer
/// instructions, for expansions that take 0.2 to 3 % more
/// (`bench/expansion_cost.cpp` under callgrind).
/// - The loop optimiser is off: the core's loops run a few times each, and it
///   prepared them to run many.
/// - Constant propagation, dead code and dead store elimination and
///   if-conversion are also done by other passes (value numbering, range
///   propagation, the RTL passes). These five cost 8 % of the compile and
///   saved expansions less than 1 %.
/// - Copy propagation, straight-line strength reduction, the propagation of
///   loads through phis and two interprocedural analyses (of the globals a
///   function reads and writes, and of its profile) cost 0.6 % of the
///   compile with g++ 12 and 0.8 % with g++ 11, in two batches or four, and
///   without them no expansion takes one instruction more. The analysis of
///   which functions are pure or const costs 0.4 %, but some expansions
///   take more without it.
/// - The second if-conversion, after combining, and the removal of stores
///   into objects whose lifetime ends cost 1.1 % of the compile, in two
///   batches or four, and without them every expansion takes as many
///   instructions or fewer.
/// - Points-to analysis, the analysis of what memory a function reads and
///   writes (modref) and the removal of compares whose flags are already
///   set cost 6.2 % of the compile in two batches, 6.4 % in four. Without
///   them the shape of 250 blocks takes 0.3 % more instructions, `options`
///   up to 0.3 % more, `test` and `block` up to 0.1 % more, and the entry
///   points inside rustc no more (`bench/expansion_instructions.sh`).
const GCC_OPTIMISATION: &[&str] = &[
    "-O1",
    "-finline-small-functions",
    "-finline-functions",
    "-fstore-merging",
    "-foptimize-sibling-calls",
    "-fcaller-saves",
    "-foptimize-strlen",
    "-ftree-slp-vectorize",
    "-fno-tree-loop-optimize",
    "-fno-tree-ccp",
    "-fno-tree-dce",
    "-fno-dse",
    "-fno-if-conversion",
    "-fno-cprop-registers",
    "-fno-tree-copy-prop",
    "-fno-tree-slsr",
    "-fno-tree-phiprop",
    "-fno-ipa-reference",
    "-fno-ipa-profile",
    "-fno-if-conversion2",
    "-fno-lifetime-dse",
    "-fno-tree-pta",
    "-fno-ipa-modref",
    "-fno-compare-elim",
];

/// The optimisation of the core: it runs inside every user's compiler, so it
/// is optimised whatever the profile of the build script (`build-override`
/// builds at `0` by default, in release too); an explicit size level is kept.
fn gnu_opt(opt_level: &str) -> &'static str {
    match opt_level {
        "s" | "z" => "-Os",
        _ => "-O2",
    }
}

fn default_runtime(target: &Target, style: &Style, flags: &[String]) -> Option<Runtime> {
    if matches!(style, Style::Msvc) {
        // `/MD` and `/MT` pull the C++ runtime in with the C runtime.
        return None;
    }
    // The runtime of each system's own compiler: clang's on these; NetBSD
    // and DragonFly ship g++ with libstdc++.
    let libcxx_os = matches!(
        target.os,
        "macos" | "ios" | "tvos" | "watchos" | "visionos" | "freebsd" | "openbsd"
    );
    let mut libcxx_flag = false;
    for flag in flags {
        libcxx_flag |= flag == "-stdlib=libc++";
    }
    let name = if target.vendor == "apple" || libcxx_os || libcxx_flag {
        "c++"
    } else if target.os == "android" {
        "c++_shared"
    } else {
        "stdc++"
    };
    // On Linux libstdc++ is linked into the plug-in: an editor may load it in
    // another environment than the one it was built in, where the system's
    // `libstdc++.so` is older or absent. On Windows its DLL (and libgcc's,
    // which it needs) are on no PATH but the toolchain's, and rustc could
    // not load the plug-in without them. `CXXSTDLIB=stdc++` links it shared.
    Some(Runtime {
        name: name.to_string(),
        link_static: name == "stdc++" && matches!(target.os, "linux" | "windows"),
    })
}
