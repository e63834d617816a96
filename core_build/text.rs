//! Whitespace, lines and ASCII case, read as `str`'s own methods read them,
//! in byte loops: `trim`, `lines` and `split_whitespace` go through std's
//! generic patterns, searchers and char decoding, which every user's first
//! compile would instantiate again (`text_tests.rs`). And messages built
//! from their pieces: each `format!` is its own arguments, template and
//! instantiations to compile.

use std::fmt::Display;

/// The length of the whitespace character that `bytes` starts with, 0 if
/// none. Whitespace is Unicode's White_Space, as for `char::is_whitespace`
/// and `str::trim`: the ASCII controls TAB to CR, SPACE, U+0085, U+00A0,
/// U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F and U+3000.
fn space_at(bytes: &[u8]) -> usize {
    match bytes {
        [b'\t'..=b'\r' | b' ', ..] => 1,
        [0xC2, 0x85 | 0xA0, ..] => 2,
        [0xE1, 0x9A, 0x80, ..]
        | [0xE2, 0x80, 0x80..=0x8A | 0xA8 | 0xA9 | 0xAF, ..]
        | [0xE2, 0x81, 0x9F, ..]
        | [0xE3, 0x80, 0x80, ..] => 3,
        _ => 0,
    }
}

/// Where the whitespace that starts at `at` ends.
fn after_space(bytes: &[u8], mut at: usize) -> usize {
    loop {
        let space = if at < bytes.len() {
            space_at(&bytes[at..])
        } else {
            0
        };
        if space == 0 {
            return at;
        }
        at += space;
    }
}

/// Where the word that starts at `at` ends: at the next whitespace, which
/// starts at no continuation byte.
fn after_word(bytes: &[u8], mut at: usize) -> usize {
    while at < bytes.len() && space_at(&bytes[at..]) == 0 {
        at += 1;
    }
    at
}

/// `text` without whitespace at its end (`str::trim_end`).
pub fn trim_end(text: &str) -> &str {
    let bytes = text.as_bytes();
    let mut end = 0;
    let mut at = after_space(bytes, 0);
    while at < bytes.len() {
        end = after_word(bytes, at);
        at = after_space(bytes, end);
    }
    &text[0..end]
}

/// `text` without whitespace at either end (`str::trim`).
pub fn trim(text: &str) -> &str {
    let text = trim_end(text);
    &text[after_space(text.as_bytes(), 0)..text.len()]
}

/// Pushes the words of `text`, split at whitespace (`split_whitespace`).
pub fn push_words(list: &mut Vec<String>, text: &str) {
    let bytes = text.as_bytes();
    let mut at = after_space(bytes, 0);
    while at < bytes.len() {
        let end = after_word(bytes, at);
        list.push(text[at..end].to_string());
        at = after_space(bytes, end);
    }
}

/// The first line of `rest`, taken off it, or `None` once it is empty:
/// the lines of `str::lines`, split after each `\n`, without it and a `\r`
/// before it; a last line needs no `\n`. (An `Iterator` would be one more
/// trait implemented, checked against std's every clean build.)
pub fn next_line<'a>(rest: &mut &'a str) -> Option<&'a str> {
    let text = *rest;
    if text.is_empty() {
        return None;
    }
    let bytes = text.as_bytes();
    let mut end = 0;
    while end < bytes.len() && bytes[end] != b'\n' {
        end += 1;
    }
    if end == bytes.len() {
        *rest = "";
        return Some(text);
    }
    *rest = &text[end + 1..bytes.len()];
    if end > 0 && bytes[end - 1] == b'\r' {
        end -= 1;
    }
    Some(&text[0..end])
}

/// Whether `a` and `b` are the same but for the case of ASCII letters
/// (`eq_ignore_ascii_case`).
pub fn same_ignoring_case(a: &[u8], b: &[u8]) -> bool {
    if a.len() != b.len() {
        return false;
    }
    for i in 0..a.len() {
        if a[i].to_ascii_lowercase() != b[i].to_ascii_lowercase() {
            return false;
        }
    }
    true
}

/// Appends each of `parts`.
pub fn append(text: &mut String, parts: &[&str]) {
    for part in parts {
        text.push_str(part);
    }
}

/// Appends what `value` displays. Through `format!`, whose writer std has
/// compiled already: `write!` into the `String` would compile `String`'s
/// own writer, `char` encoding and all.
pub fn append_display(text: &mut String, value: &dyn Display) {
    text.push_str(&format!("{value}"));
}
