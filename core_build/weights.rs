//! What each of the core's sources costs g++ to compile in a batch, so that
//! the batches (`split.rs`) end together: the build waits for the dearest.
//! Bytes cannot tell it: at about the same size, host/syntax/path.cpp costs
//! four times what host/base/arena.cpp does, whose code instantiates few
//! templates.
//!
//! The weights are millions of instructions, estimated from two compiles of
//! a source alone with the core's flags: of the source, and of the headers
//! it includes, which a batch parses once for all its sources. A batch
//! costs the sum of its sources' weights and about 100 M more, within 3 %.
//! `bench/core_weights.py` measures them again, after a change that makes a
//! source much cheaper or dearer. A table costs the build nothing to work
//! out; a source it does not list (a new one) weighs by its bytes.

use std::fs;
use std::path::Path;

/// Each core source, spelled from the package's root, and its weight.
const WEIGHTS: &[(&str, usize)] = &[
    ("host/base/arena.cpp", 107),
    ("host/base/fill_holes.cpp", 98),
    ("host/base/hex.cpp", 63),
    ("host/base/str.cpp", 55),
    ("host/base/string.cpp", 126),
    ("host/base/utf8.cpp", 119),
    ("host/base/vec.cpp", 36),
    ("host/boundary/bridge.cpp", 344),
    ("host/quote/compile_error.cpp", 71),
    ("host/quote/quote.cpp", 369),
    ("host/syntax/attribute.cpp", 366),
    ("host/syntax/bounds.cpp", 179),
    ("host/syntax/cursor.cpp", 111),
    ("host/syntax/expr.cpp", 225),
    ("host/syntax/expr_control.cpp", 149),
    ("host/syntax/expr_operand.cpp", 206),
    ("host/syntax/expr_postfix.cpp", 105),
    ("host/syntax/expr_prefix.cpp", 165),
    ("host/syntax/generic_args.cpp", 179),
    ("host/syntax/generics.cpp", 255),
    ("host/syntax/keyword.cpp", 53),
    ("host/syntax/lifetime.cpp", 60),
    ("host/syntax/literal.cpp", 257),
    ("host/syntax/literal_number.cpp", 84),
    ("host/syntax/literal_value.cpp", 82),
    ("host/syntax/meta.cpp", 341),
    ("host/syntax/path.cpp", 473),
    ("host/syntax/path_text.cpp", 327),
    ("host/syntax/pattern.cpp", 574),
    ("host/syntax/pattern_delimited.cpp", 423),
    ("host/syntax/pattern_path.cpp", 204),
    ("host/syntax/pattern_print.cpp", 206),
    ("host/syntax/signature.cpp", 529),
    ("host/syntax/syntax_message.cpp", 28),
    ("host/syntax/type.cpp", 252),
    ("host/syntax/type_fn.cpp", 88),
    ("host/syntax/visibility.cpp", 189),
    ("host/text/comment.cpp", 66),
    ("host/text/escape.cpp", 171),
    ("host/text/scanner.cpp", 206),
    ("host/text/unescape.cpp", 64),
    ("host/text/unicode.cpp", 126),
    ("host/tokens/error.cpp", 117),
    ("host/tokens/nested_trees.cpp", 61),
    ("host/tokens/token.cpp", 202),
    ("src/entry/build_config.cpp", 178),
    ("src/entry/configuration.cpp", 314),
    ("src/entry/drivers.cpp", 216),
    ("src/entry/item_fn.cpp", 643),
    ("src/entry/literal_readers.cpp", 120),
    ("src/entry/lower_case.cpp", 108),
    ("src/entry/parse_knobs.cpp", 236),
    ("src/entry/runtime_emitter.cpp", 271),
    ("src/entry/runtime_flavor.cpp", 61),
    ("src/entry/test_attribute.cpp", 40),
    ("src/entry/token_stream_with_error.cpp", 28),
    ("src/entry/unhandled_panic.cpp", 57),
    ("src/lib.cpp", 141),
    ("src/messages.cpp", 60),
    ("src/select/clean_pattern.cpp", 134),
    ("src/select/output_enum.cpp", 146),
];

/// What `source` weighs, by the table, or else a fourteenth of its bytes:
/// what the table's sources weigh for their bytes on average.
pub fn of(source: &Path) -> usize {
    if let Some(weight) = listed(source) {
        return weight;
    }
    match fs::metadata(source) {
        Ok(metadata) => metadata.len() as usize / 14,
        Err(_) => 1,
    }
}

/// The weight that the table gives `source`, if it lists it.
pub fn listed(source: &Path) -> Option<usize> {
    for &(name, weight) in WEIGHTS {
        if source.ends_with(name) {
            return Some(weight);
        }
    }
    None
}

/// The sources that the table lists, for its test.
#[cfg(test)]
pub fn listed_names() -> Vec<&'static str> {
    let mut names = Vec::with_capacity(WEIGHTS.len());
    for &(name, _) in WEIGHTS {
        names.push(name);
    }
    names
}
