//! What each of the core's sources costs g++ to compile in a batch, so that
//! the batches (`split.rs`) end together: the build waits for the dearest.
//! Bytes cannot tell it: at about the same size, host/syntax/path.cpp costs
//! four times what host/base/arena.cpp does, whose code instantiates few
//! templates.
//!
//! The weights are millions of instructions, estimated from two compiles of
//! a source alone with the core's flags: of the source, and of the headers
//! it includes, which a batch parses once for all its sources. A batch
//! costs the sum of its sources' weights and about 100 M more, within 4 %.
//! `bench/core_weights.py` measures them again, after a change that makes a
//! source much cheaper or dearer. A table costs the build nothing to work
//! out; a source it does not list (a new one) weighs by its bytes.

use std::fs;
use std::path::Path;

/// Each core source, spelled from the package's root, and its weight.
const WEIGHTS: &[(&str, usize)] = &[
    ("host/base/arena.cpp", 101),
    ("host/base/fill_holes.cpp", 92),
    ("host/base/hex.cpp", 59),
    ("host/base/str.cpp", 53),
    ("host/base/string.cpp", 117),
    ("host/base/utf8.cpp", 112),
    ("host/base/vec.cpp", 35),
    ("host/boundary/bridge.cpp", 317),
    ("host/quote/compile_error.cpp", 65),
    ("host/quote/quote.cpp", 345),
    ("host/syntax/attribute.cpp", 337),
    ("host/syntax/bounds.cpp", 165),
    ("host/syntax/cursor.cpp", 103),
    ("host/syntax/expr.cpp", 203),
    ("host/syntax/expr_control.cpp", 138),
    ("host/syntax/expr_operand.cpp", 190),
    ("host/syntax/expr_postfix.cpp", 97),
    ("host/syntax/expr_prefix.cpp", 151),
    ("host/syntax/generic_args.cpp", 166),
    ("host/syntax/generics.cpp", 236),
    ("host/syntax/keyword.cpp", 50),
    ("host/syntax/lifetime.cpp", 56),
    ("host/syntax/literal.cpp", 241),
    ("host/syntax/literal_number.cpp", 81),
    ("host/syntax/literal_value.cpp", 76),
    ("host/syntax/meta.cpp", 311),
    ("host/syntax/path.cpp", 436),
    ("host/syntax/path_text.cpp", 303),
    ("host/syntax/pattern.cpp", 522),
    ("host/syntax/pattern_delimited.cpp", 388),
    ("host/syntax/pattern_path.cpp", 186),
    ("host/syntax/pattern_print.cpp", 188),
    ("host/syntax/signature.cpp", 476),
    ("host/syntax/syntax_message.cpp", 28),
    ("host/syntax/type.cpp", 229),
    ("host/syntax/type_fn.cpp", 82),
    ("host/syntax/visibility.cpp", 171),
    ("host/text/comment.cpp", 63),
    ("host/text/escape.cpp", 162),
    ("host/text/scanner.cpp", 190),
    ("host/text/unescape.cpp", 59),
    ("host/text/unicode.cpp", 124),
    ("host/tokens/error.cpp", 106),
    ("host/tokens/nested_trees.cpp", 56),
    ("host/tokens/token.cpp", 189),
    ("src/entry/build_config.cpp", 163),
    ("src/entry/configuration.cpp", 287),
    ("src/entry/drivers.cpp", 196),
    ("src/entry/item_fn.cpp", 592),
    ("src/entry/literal_readers.cpp", 110),
    ("src/entry/lower_case.cpp", 102),
    ("src/entry/parse_knobs.cpp", 217),
    ("src/entry/runtime_emitter.cpp", 249),
    ("src/entry/runtime_flavor.cpp", 58),
    ("src/entry/test_attribute.cpp", 38),
    ("src/entry/token_stream_with_error.cpp", 26),
    ("src/entry/unhandled_panic.cpp", 53),
    ("src/lib.cpp", 128),
    ("src/messages.cpp", 58),
    ("src/select/clean_pattern.cpp", 121),
    ("src/select/output_enum.cpp", 133),
];

/// What `source` weighs, by the table, or else a fifteenth of its bytes:
/// what the table's sources weigh for their bytes on average.
pub fn of(source: &Path) -> usize {
    if let Some(weight) = listed(source) {
        return weight;
    }
    match fs::metadata(source) {
        Ok(metadata) => metadata.len() as usize / 15,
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
