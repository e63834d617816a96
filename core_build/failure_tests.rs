//! The probe that tells a compiler below the floor from a fault in the core,
//! preprocessed by the host's `c++` as MSVC of each version would see it
//! (MSVC's own macros defined by hand); and the words of each failure. Run
//! by the adapter's `cargo test`.

use super::failure::{Failure, PROBE};
use std::io::{self, Write};
use std::path::PathBuf;
use std::process::{Command, Stdio};

#[test]
fn the_probe_refuses_msvc_below_visual_studio_2019_16_11() {
    // `_MSC_FULL_VER`, `_MSVC_LANG` (what `/std:` gave), whether refused.
    let cases = [
        (
            "16.10, which ignores /std:c++20",
            "192930038",
            "201402L",
            true,
        ),
        (
            "16.10, had it taken /std:c++20",
            "192930038",
            "202002L",
            true,
        ),
        ("16.11", "192930133", "202002L", false),
        ("16.11 without /std:c++20", "192930133", "201402L", true),
        ("17.9", "193933519", "202002L", false),
    ];
    for (name, full_ver, lang, refused) in cases {
        let mut child = Command::new("c++")
            .args(["-std=c++20", "-E", "-x", "c++", "-o", "-", "-"])
            .arg("-D_MSC_VER=1929")
            .arg(format!("-D_MSC_FULL_VER={full_ver}"))
            .arg(format!("-D_MSVC_LANG={lang}"))
            .stdin(Stdio::piped())
            .stdout(Stdio::null())
            .stderr(Stdio::piped())
            .spawn()
            .expect("the host's c++, which builds the core");
        child
            .stdin
            .take()
            .unwrap()
            .write_all(PROBE.as_bytes())
            .unwrap();
        let out = child.wait_with_output().unwrap();
        let error = String::from_utf8_lossy(&out.stderr);
        assert_eq!(!out.status.success(), refused, "{name}: {error}");
        if refused {
            assert!(
                error.contains("needs MSVC 19.29.30133 or later with /std:c++20"),
                "{name}: {error}"
            );
        }
    }
}

const NEEDED: &str = "The C++ core of vireo_macros needs a C++20 compiler: g++ 11 or later, \
    clang 13 or later (Apple clang 14), or MSVC 19.29.30133 (Visual Studio 2019 16.11) or later.";
const CHOOSE: &str = "Choose the compiler with CXX, or HOST_CXX when cross-compiling \
    (e.g. CXX=clang++); its flags with CXXFLAGS.";

#[test]
fn each_failure_tells_what_failed_and_what_to_do() {
    let lines = "1\n2\n3\n4\n5\n6\n7\n8\n9\n";
    let cases = [
        (
            Failure::Spawn {
                program: "g++".to_string(),
                error: io::Error::new(io::ErrorKind::NotFound, "not found"),
            },
            format!("cannot run `g++`: not found.\n{NEEDED}\n{CHOOSE}"),
        ),
        (
            Failure::Unusable {
                command: "c++ -std=c++20".to_string(),
                output: lines.to_string(),
            },
            format!("`c++ -std=c++20` cannot compile C++20:\n1\n2\n3\n4\n5\n6\n7\n8\n...\n{NEEDED}\n{CHOOSE}"),
        ),
        (
            Failure::Archive {
                program: "ar".to_string(),
                output: "ar: bad\n\n".to_string(),
            },
            "`ar` could not archive the C++ core:\nar: bad\n\
             Choose the archiver with AR, or HOST_AR when cross-compiling."
                .to_string(),
        ),
        (
            Failure::Io {
                action: "write",
                path: PathBuf::from("out/batch_0.cpp"),
                error: io::Error::new(io::ErrorKind::Other, "disk full"),
            },
            "cannot write out/batch_0.cpp: disk full".to_string(),
        ),
    ];
    for (failure, want) in cases {
        assert_eq!(failure.message(), want);
    }
}

#[cfg(unix)]
#[test]
fn a_failed_batch_tells_its_status_and_its_errors() {
    use std::os::unix::process::ExitStatusExt;
    let failure = Failure::Compile {
        batch: PathBuf::from("obj/batch_1.cpp"),
        status: std::process::ExitStatus::from_raw(1 << 8),
        output: "batch_1.cpp:3: error: oops\n \n".to_string(),
    };
    assert_eq!(
        failure.message(),
        "the C++ core did not compile (exit status: 1, obj/batch_1.cpp):\nbatch_1.cpp:3: error: oops"
    );
}
