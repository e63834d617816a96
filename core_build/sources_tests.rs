//! Which files of a folder are the sources, on a small tree. Run by the
//! adapter's `cargo test`, since a build script has no tests of its own.

use super::sources::collect;
use std::fs;
use std::path::PathBuf;

#[test]
fn the_cpp_files_under_a_folder_sorted_without_the_names_skipped_at_its_top() {
    let dir = std::env::temp_dir().join(format!("vireo_sources_{}", std::process::id()));
    let _ = fs::remove_dir_all(&dir);
    for file in [
        "b.cpp",
        "a.hpp",
        "lex/z.cpp",
        "lex/a.cpp",
        "standalone/host.cpp",
        "main.cpp",
        "tools/standalone/kept.cpp",
        "notes.txt",
    ] {
        let path = dir.join(file);
        fs::create_dir_all(path.parent().unwrap()).unwrap();
        fs::write(&path, "").unwrap();
    }
    let found = collect(&dir, &["standalone", "main.cpp"]);
    let _ = fs::remove_dir_all(&dir);
    let want: Vec<PathBuf> = [
        "b.cpp",
        "lex/a.cpp",
        "lex/z.cpp",
        "tools/standalone/kept.cpp",
    ]
    .iter()
    .map(|f| dir.join(f))
    .collect();
    assert_eq!(found.ok(), Some(want));
}
