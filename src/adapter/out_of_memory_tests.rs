//! Every class of the adapter's own growth, refused in turn: the input's
//! records and texts, the output's levels and groups, the guard before the
//! host concatenates, and the copy of the core's message. Each refusal must
//! end in the one fixed answer, never in another panic.
//!
//! Outside a macro call the compiler's token types cannot be made, so the
//! cases stop before the first tree would be: with empty input, and with
//! the core's answer given as ops.

use super::*;
use std::any::Any;
use std::cell::Cell;

thread_local! {
    /// How many more growths are let through; `usize::MAX`: all of them.
    static ALLOWED: Cell<usize> = const { Cell::new(usize::MAX) };
}

/// Whether `reserve` is to fail this time.
pub(super) fn refused() -> bool {
    ALLOWED.with(|allowed| match allowed.get() {
        usize::MAX => false,
        0 => true,
        n => {
            allowed.set(n - 1);
            false
        }
    })
}

/// The first `n` growths of the thread succeed and the rest are refused,
/// until the budget is dropped.
struct Budget;

impl Budget {
    fn allow(n: usize) -> Budget {
        ALLOWED.with(|allowed| allowed.set(n));
        Budget
    }
}

impl Drop for Budget {
    fn drop(&mut self) {
        ALLOWED.with(|allowed| allowed.set(usize::MAX));
    }
}

/// The panic `run` ends in, as the compiler would print it.
fn answer_of(run: impl FnOnce() -> TokenStream) -> String {
    let payload: Box<dyn Any + Send> = match catch_unwind(AssertUnwindSafe(run)) {
        Ok(_) => return "no panic".to_string(),
        Err(payload) => payload,
    };
    if let Some(text) = payload.downcast_ref::<&str>() {
        return text.to_string();
    }
    match payload.downcast::<String>() {
        Ok(text) => *text,
        Err(_) => "a panic that is not text".to_string(),
    }
}

const FIXED: &str = "vireo_macros ran out of memory during this expansion";

fn op(code: u8) -> VireoOutToken {
    VireoOutToken {
        text: std::ptr::null(),
        text_len: 0,
        span: 0,
        handle: 0,
        op: code,
        delimiter: VIREO_BRACE,
        spacing: VIREO_ALONE,
        ch: b';',
    }
}

/// The answer when the core hands back ops of the `codes` after `allowed`
/// growths.
fn answer_to_ops(codes: &[u8], allowed: usize) -> String {
    let ops: Vec<VireoOutToken> = codes.iter().map(|&code| op(code)).collect();
    let _budget = Budget::allow(allowed);
    answer_of(|| {
        Context::new().expand(|_, out| {
            // SAFETY: `out` is the adapter's zeroed result.
            let out = unsafe { &mut *out };
            out.tokens = ops.as_ptr();
            out.len = ops.len();
        })
    })
}

// Each macro's two conversions (arguments, then item) make three growths
// apiece for an empty stream: the level's records, the tree table, the
// table of levels.
#[test]
fn refused_input_growth_is_the_fixed_answer() {
    for allowed in 0..6 {
        let _budget = Budget::allow(allowed);
        let got = answer_of(|| attribute(vireo_main, TokenStream::new(), TokenStream::new()));
        assert_eq!(got, FIXED, "attribute, {allowed} growths allowed");
    }
    for allowed in 0..3 {
        let _budget = Budget::allow(allowed);
        let got = answer_of(|| function(vireo_select_priv_declare_output_enum, TokenStream::new()));
        assert_eq!(got, FIXED, "function, {allowed} growths allowed");
    }
}

// The texts grow by doubling, from room for 16: the 17th text asks again.
// Refused, it is left out, and the level's conversion then fails, as a
// fetch of a group would for the core.
#[test]
fn refused_text_growth_fails_the_level() {
    let mut context = Context::new();
    let _budget = Budget::allow(1);
    let mut records = Vec::new();
    // (tag, text length, out of memory) after each text
    for k in 0..17 {
        let mut record = VireoInToken {
            text: std::ptr::null(),
            text_len: 0,
            span: 1,
            handle: 0,
            tag: VIREO_PUNCT,
            delimiter: 0,
            spacing: VIREO_ALONE,
            ch: 0,
        };
        context.set_text(&mut record, VIREO_IDENT, format!("name{k}"));
        records.push((record.tag, record.text_len, context.out_of_memory));
    }
    assert_eq!(records[15], (VIREO_IDENT, 6, false));
    assert_eq!(records[16], (VIREO_PUNCT, 0, true));
    assert_eq!(context.texts.len(), 16);
    assert!(context.convert(TokenStream::new()).is_err());
}

// Each growth of the output, refused in turn, where it is first asked for.
#[test]
fn refused_output_growth_is_the_fixed_answer() {
    let (open, close, punct) = (VIREO_OUT_OPEN, VIREO_OUT_CLOSE, VIREO_OUT_PUNCT);
    let cases: Vec<(&str, Vec<u8>, usize)> = vec![
        ("the table of uses", vec![], 0),
        ("the guard before the top level is concatenated", vec![], 1),
        ("a tree of the top level", vec![punct], 1),
        ("the stack of open groups", vec![open, close], 1),
        ("the spare levels, at a close", vec![open, close], 2),
        ("the outer level, at a close", vec![open, close], 3),
        (
            "the guard before a group is concatenated",
            vec![open, close],
            4,
        ),
        ("a tree inside a group", vec![open, punct, close], 2),
    ];
    for (site, ops, allowed) in cases {
        assert_eq!(answer_to_ops(&ops, allowed), FIXED, "{site}");
    }
    // Nothing refused: an empty answer is an empty stream.
    assert_eq!(answer_to_ops(&[], usize::MAX), "no panic");
}

// The core's own failure is copied before its memory is released; that
// copy refused is the fixed answer, and granted is the core's message.
#[test]
fn the_core_message_is_copied_or_the_fixed_answer() {
    let message = "expected `fn`";
    let fail = |allowed| {
        let _budget = Budget::allow(allowed);
        answer_of(|| {
            Context::new().expand(|_, out| {
                // SAFETY: `out` is the adapter's zeroed result.
                let out = unsafe { &mut *out };
                out.status = VIREO_STATUS_FAILED;
                out.message = message.as_ptr();
                out.message_len = message.len();
            })
        })
    };
    assert_eq!(fail(0), FIXED);
    assert_eq!(fail(usize::MAX), "expected `fn`");
}

// A fetch that ran out of memory during the core's call decides the answer,
// whatever the core then answered.
#[test]
fn a_failed_fetch_is_the_fixed_answer() {
    let mut context = Context::new();
    context.out_of_memory = true;
    assert_eq!(answer_of(|| context.expand(|_, _| {})), FIXED);
}
