//! How a compiler's depfile is read, as a table. Run by the adapter's
//! `cargo test`, since a build script has no tests of its own.

use super::freshness::dependencies;

#[test]
fn a_depfile_lists_what_follows_its_target() {
    let cases: &[(&str, &str, &[&str])] = &[
        (
            "g++, one line per header",
            "batch_0.o: batch_0.cpp /r/host/a.hpp \\\n /r/host/b.hpp\n",
            &["batch_0.cpp", "/r/host/a.hpp", "/r/host/b.hpp"],
        ),
        (
            "lines that end in CR LF",
            "b.o: b.cpp \\\r\n C:/r/a.hpp\r\n",
            &["b.cpp", "C:/r/a.hpp"],
        ),
        (
            "a space escaped in a path",
            "b.o: /my\\ src/a.cpp /my\\ src/a.hpp\n",
            &["/my src/a.cpp", "/my src/a.hpp"],
        ),
        (
            "a drive letter's colon is not the target's",
            "b.o: C:/r/a.cpp C:/r/a.hpp\n",
            &["C:/r/a.cpp", "C:/r/a.hpp"],
        ),
        (
            "paths that are not ASCII",
            "b.o: /r/é/a.cpp \\\n\t/r/日本/b.hpp",
            &["/r/é/a.cpp", "/r/日本/b.hpp"],
        ),
        ("no target", "a.cpp b.hpp", &[]),
        ("nothing after the target", "b.o: \n", &[]),
        ("empty", "", &[]),
    ];
    for (name, depfile, want) in cases {
        assert_eq!(dependencies(depfile), *want, "{name}");
    }
}
