//! The probe that tells a compiler below the floor from a fault in the core,
//! preprocessed by the host's `c++` as MSVC of each version would see it
//! (MSVC's own macros defined by hand). Run by the adapter's `cargo test`.

use super::failure::PROBE;
use std::io::Write;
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
