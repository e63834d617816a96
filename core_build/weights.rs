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
    ("host/base/arena.cpp", 79),
    ("host/base/fill_holes.cpp", 68),
    ("host/base/hex.cpp", 31),
    ("host/base/str.cpp", 30),
    ("host/base/string.cpp", 71),
    ("host/base/utf8.cpp", 87),
    ("host/base/vec.cpp", 61),
    ("host/boundary/bridge.cpp", 264),
    ("host/quote/compile_error.cpp", 39),
    ("host/quote/quote.cpp", 255),
    ("host/syntax/attribute.cpp", 307),
    ("host/syntax/bounds.cpp", 137),
    ("host/syntax/cursor.cpp", 145),
    ("host/syntax/expr.cpp", 141),
    ("host/syntax/expr_control.cpp", 110),
    ("host/syntax/expr_operand.cpp", 151),
    ("host/syntax/expr_postfix.cpp", 83),
    ("host/syntax/expr_prefix.cpp", 120),
    ("host/syntax/generic_args.cpp", 127),
    ("host/syntax/generics.cpp", 140),
    ("host/syntax/keyword.cpp", 42),
    ("host/syntax/lifetime.cpp", 41),
    ("host/syntax/literal.cpp", 128),
    ("host/syntax/literal_number.cpp", 64),
    ("host/syntax/literal_value.cpp", 59),
    ("host/syntax/meta.cpp", 176),
    ("host/syntax/path.cpp", 202),
    ("host/syntax/path_text.cpp", 225),
    ("host/syntax/pattern.cpp", 271),
    ("host/syntax/pattern_delimited.cpp", 310),
    ("host/syntax/pattern_path.cpp", 110),
    ("host/syntax/pattern_print.cpp", 155),
    ("host/syntax/signature.cpp", 295),
    ("host/syntax/syntax_message.cpp", 7),
    ("host/syntax/type.cpp", 156),
    ("host/syntax/type_fn.cpp", 62),
    ("host/syntax/visibility.cpp", 98),
    ("host/text/comment.cpp", 46),
    ("host/text/escape.cpp", 152),
    ("host/text/scanner.cpp", 128),
    ("host/text/unescape.cpp", 40),
    ("host/text/unicode.cpp", 102),
    ("host/tokens/error.cpp", 51),
    ("host/tokens/nested_trees.cpp", 25),
    ("host/tokens/token.cpp", 118),
    ("src/entry/build_config.cpp", 106),
    ("src/entry/configuration.cpp", 109),
    ("src/entry/drivers.cpp", 119),
    ("src/entry/item_fn.cpp", 195),
    ("src/entry/literal_readers.cpp", 66),
    ("src/entry/lower_case.cpp", 62),
    ("src/entry/parse_knobs.cpp", 136),
    ("src/entry/runtime_emitter.cpp", 100),
    ("src/entry/runtime_flavor.cpp", 29),
    ("src/entry/test_attribute.cpp", 23),
    ("src/entry/token_stream_with_error.cpp", 4),
    ("src/entry/unhandled_panic.cpp", 33),
    ("src/lib.cpp", 71),
    ("src/messages.cpp", 25),
    ("src/select/clean_pattern.cpp", 65),
    ("src/select/output_enum.cpp", 99),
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
