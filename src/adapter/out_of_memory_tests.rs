//! Every class of the adapter's own growth, refused in turn: the input's
//! records and trees, the output's levels and groups, the guard
//! before the host concatenates, and the copy of the core's message. Each
//! refusal must end in the one fixed answer, never in another panic.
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

/// Whether this growth is to be refused.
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

/// The answer of `context` when the core fills the result with `fill`.
fn answer_with(context: Context, fill: impl FnOnce(&mut VireoResult)) -> String {
    answer_of(|| {
        let mut result = Owned::new();
        fill(&mut result.0);
        context.finish(result)
    })
}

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
    answer_with(Context::new(), |out| {
        out.tokens = ops.as_ptr();
        out.len = ops.len();
    })
}

// A conversion of an empty stream grows the level's records and the tree
// table, and, for the first level only, the table of levels: five growths
// for a macro's arguments and item, three for a function-like macro's
// input. Then the core answers, and one growth more is asked for: the
// table of uses of the attribute's ops, the copy of the function-like
// macro's failure.
#[test]
fn refused_input_growth_is_the_fixed_answer() {
    for allowed in 0..6 {
        let _budget = Budget::allow(allowed);
        let got = answer_of(|| attribute(vireo_main, TokenStream::new(), TokenStream::new()));
        assert_eq!(got, FIXED, "attribute, {allowed} growths allowed");
    }
    for allowed in 0..4 {
        let _budget = Budget::allow(allowed);
        let got = answer_of(|| function(vireo_select_priv_declare_output_enum, TokenStream::new()));
        assert_eq!(got, FIXED, "function, {allowed} growths allowed");
    }
    // Every growth granted, the core's own failure is the answer.
    let got = answer_of(|| function(vireo_select_priv_declare_output_enum, TokenStream::new()));
    assert_eq!(got, "unexpected macro input");
}

// A level whose growth is refused is handed over empty, and the context
// remembers it: the core's later fetches fail, and so does the answer.
#[test]
fn a_refused_level_is_empty_and_fails_the_context() {
    for allowed in 0..3 {
        let mut context = Context::new();
        let _budget = Budget::allow(allowed);
        let view = context.convert(TokenStream::new());
        assert!(view.tokens.is_null() && view.len == 0, "{allowed} allowed");
        assert!(context.out_of_memory, "{allowed} allowed");
    }
    let mut context = Context::new();
    let view = context.convert(TokenStream::new());
    assert!(!view.tokens.is_null() && !context.out_of_memory);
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
        ("the group's place, at a close", vec![open, close], 2),
        (
            "the guard before a group is concatenated",
            vec![open, close],
            3,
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
        answer_with(Context::new(), |out| {
            out.status = VIREO_STATUS_FAILED;
            out.message = message.as_ptr();
            out.message_len = message.len();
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
    assert_eq!(answer_with(context, |_| {}), FIXED);
    let mut context = Context::new();
    context.out_of_memory = true;
    let answer = answer_with(context, |out| {
        out.status = VIREO_STATUS_FAILED;
        out.message = "expected `fn`".as_ptr();
        out.message_len = 13;
    });
    assert_eq!(answer, FIXED);
}
