//! What each of the core's sources costs g++ to compile in a batch, so that
//! the batches (`split.rs`) end together: the build waits for the dearest.
//! Bytes cannot tell it: at about the same size, host/syntax/path.cpp costs
//! four times what host/base/arena.cpp does, whose code instantiates few
//! templates.
//!
//! The weights are millions of instructions, estimated from two compiles of
//! a source alone with the core's flags: of the source, and of the headers
//! it includes, which a batch parses once for all its sources. A batch
//! costs the sum of its sources' weights and about 190 M more, within 3 %.
//! `bench/core_weights.py` measures them again, after a change that makes a
//! source much cheaper or dearer. A table costs the build nothing to work
//! out; a source it does not list (a new one) weighs by its bytes.

use std::fs;
use std::path::Path;

/// Each core source, spelled from the package's root, and its weight.
const WEIGHTS: &[(&str, usize)] = &[
    ("host/base/arena.cpp", 66),
    ("host/base/fill_holes.cpp", 67),
    ("host/base/hex.cpp", 30),
    ("host/base/str.cpp", 16),
    ("host/base/string.cpp", 95),
    ("host/base/utf8.cpp", 89),
    ("host/base/vec.cpp", 1),
    ("host/boundary/bridge.cpp", 322),
    ("host/quote/compile_error.cpp", 50),
    ("host/quote/quote.cpp", 330),
    ("host/syntax/attribute.cpp", 303),
    ("host/syntax/bounds.cpp", 144),
    ("host/syntax/cursor.cpp", 179),
    ("host/syntax/expr.cpp", 165),
    ("host/syntax/expr_control.cpp", 117),
    ("host/syntax/expr_operand.cpp", 161),
    ("host/syntax/expr_postfix.cpp", 83),
    ("host/syntax/expr_prefix.cpp", 128),
    ("host/syntax/generic_args.cpp", 132),
    ("host/syntax/generics.cpp", 150),
    ("host/syntax/keyword.cpp", 35),
    ("host/syntax/lifetime.cpp", 38),
    ("host/syntax/literal.cpp", 207),
    ("host/syntax/literal_number.cpp", 55),
    ("host/syntax/literal_value.cpp", 58),
    ("host/syntax/meta.cpp", 259),
    ("host/syntax/path.cpp", 382),
    ("host/syntax/path_text.cpp", 293),
    ("host/syntax/pattern.cpp", 547),
    ("host/syntax/pattern_delimited.cpp", 400),
    ("host/syntax/pattern_path.cpp", 130),
    ("host/syntax/pattern_print.cpp", 186),
    ("host/syntax/signature.cpp", 379),
    ("host/syntax/syntax_message.cpp", 1),
    ("host/syntax/type.cpp", 166),
    ("host/syntax/type_fn.cpp", 59),
    ("host/syntax/visibility.cpp", 109),
    ("host/text/comment.cpp", 38),
    ("host/text/escape.cpp", 153),
    ("host/text/scanner.cpp", 183),
    ("host/text/unescape.cpp", 38),
    ("host/text/unicode.cpp", 87),
    ("host/tokens/error.cpp", 87),
    ("host/tokens/nested_trees.cpp", 34),
    ("host/tokens/token.cpp", 178),
    ("src/entry/build_config.cpp", 110),
    ("src/entry/configuration.cpp", 153),
    ("src/entry/drivers.cpp", 154),
    ("src/entry/item_fn.cpp", 273),
    ("src/entry/literal_readers.cpp", 80),
    ("src/entry/lower_case.cpp", 54),
    ("src/entry/parse_knobs.cpp", 179),
    ("src/entry/runtime_emitter.cpp", 115),
    ("src/entry/runtime_flavor.cpp", 23),
    ("src/entry/test_attribute.cpp", 17),
    ("src/entry/token_stream_with_error.cpp", 1),
    ("src/entry/unhandled_panic.cpp", 33),
    ("src/lib.cpp", 75),
    ("src/messages.cpp", 19),
    ("src/select/clean_pattern.cpp", 110),
    ("src/select/output_enum.cpp", 120),
];

/// What `source` weighs, by the table, or else a nineteenth of its bytes:
/// what the table's sources weigh for their bytes on average.
pub fn of(source: &Path) -> usize {
    if let Some(weight) = listed(source) {
        return weight;
    }
    match fs::metadata(source) {
        Ok(metadata) => metadata.len() as usize / 19,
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
