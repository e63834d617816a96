//! The byte loops that stand in for `str`'s whitespace, line and case
//! methods read text as those do: Unicode's whitespace of one, two and three
//! bytes at either end and between words, CR LF and a last line without its
//! end. Run by the adapter's `cargo test`.

use super::text::{next_line, push_words, same_ignoring_case, trim, trim_end};

#[test]
fn whitespace_is_unicodes_at_the_ends_and_between_words() {
    // Text, trimmed at its end, at both ends, and its words.
    let cases: &[(&str, &str, &str, &[&str])] = &[
        ("", "", "", &[]),
        (" \t\n\x0b\x0c\r", "", "", &[]),
        ("g++", "g++", "g++", &["g++"]),
        (
            "  ccache  g++ -m64\t\n",
            "  ccache  g++ -m64",
            "ccache  g++ -m64",
            &["ccache", "g++", "-m64"],
        ),
        // NEL and NO-BREAK SPACE (two bytes), OGHAM SPACE MARK, EN QUAD,
        // HAIR SPACE, LINE and PARAGRAPH SEPARATOR, NARROW NO-BREAK SPACE,
        // MEDIUM MATHEMATICAL SPACE, IDEOGRAPHIC SPACE (three bytes).
        (
            "\u{85}\u{a0}a\u{1680}b\u{2000}c\u{200a}d\u{2028}e\u{2029}f\u{202f}g\u{205f}h\u{3000}",
            "\u{85}\u{a0}a\u{1680}b\u{2000}c\u{200a}d\u{2028}e\u{2029}f\u{202f}g\u{205f}h",
            "a\u{1680}b\u{2000}c\u{200a}d\u{2028}e\u{2029}f\u{202f}g\u{205f}h",
            &["a", "b", "c", "d", "e", "f", "g", "h"],
        ),
        // Not whitespace: ZERO WIDTH SPACE, U+200B (after HAIR SPACE), and
        // characters that share a lead byte with one that is.
        (
            "\u{200b}x\u{200b}",
            "\u{200b}x\u{200b}",
            "\u{200b}x\u{200b}",
            &["\u{200b}x\u{200b}"],
        ),
        (
            "é ā\u{2030}",
            "é ā\u{2030}",
            "é ā\u{2030}",
            &["é", "ā\u{2030}"],
        ),
        ("x\u{3001}", "x\u{3001}", "x\u{3001}", &["x\u{3001}"]),
    ];
    for &(text, end_trimmed, trimmed, words) in cases {
        assert_eq!(trim_end(text), end_trimmed, "trim_end({text:?})");
        assert_eq!(trim(text), trimmed, "trim({text:?})");
        let mut got = vec!["before".to_string()];
        push_words(&mut got, text);
        assert_eq!(got[0], "before", "push_words({text:?}) keeps the list");
        assert_eq!(got[1..], *words, "push_words({text:?})");
    }
}

#[test]
fn lines_end_at_lf_with_the_cr_before_it() {
    let cases: &[(&str, &[&str])] = &[
        ("", &[]),
        ("\n", &[""]),
        ("one", &["one"]),
        ("one\n", &["one"]),
        ("one\ntwo", &["one", "two"]),
        ("one\r\ntwo\r\n", &["one", "two"]),
        ("a\n\n\nb", &["a", "", "", "b"]),
        // A CR alone ends no line, and stays at the end of the last.
        ("a\rb\r", &["a\rb\r"]),
        ("a\r\r\nb", &["a\r", "b"]),
    ];
    for &(text, want) in cases {
        let mut rest = text;
        let mut got = Vec::new();
        while let Some(line) = next_line(&mut rest) {
            got.push(line);
        }
        assert_eq!(got, want, "lines({text:?})");
    }
}

#[test]
fn case_is_ignored_for_ascii_letters_alone() {
    let cases = [
        ("LIB", "lib", true),
        ("Lib", "lib", true),
        (".EXE", ".exe", true),
        ("libs", "lib", false),
        ("li", "lib", false),
        ("", "", true),
        // `[` is `{` less 0x20, as `{` to `[` is, but neither is a letter.
        ("[", "{", false),
        ("É", "é", false),
    ];
    for (a, b, same) in cases {
        assert_eq!(
            same_ignoring_case(a.as_bytes(), b.as_bytes()),
            same,
            "{a:?} {b:?}"
        );
    }
}
