#![doc = include_str!("../README.md")]

// The eight macros. The work is done by the C++ core behind the C ABI of
// `host/boundary/abi.h` (mirrored in `abi.rs`); the adapter (`adapter.rs`)
// only moves tokens across it.

extern crate proc_macro;

mod abi;
mod adapter;

use abi::{
    vireo_main, vireo_main_fail, vireo_main_rt, vireo_select_priv_clean_pattern,
    vireo_select_priv_declare_output_enum, vireo_test, vireo_test_fail, vireo_test_rt,
};
use adapter::{attribute, function};
use proc_macro::TokenStream;

/// Runs an `async fn` on a runtime: the function becomes an ordinary one that
/// builds a `vireo` runtime, configured by the attribute's arguments, and
/// blocks on the function's body. It is meant for the program's `main`, but
/// any `async fn` will do (a function named `main` must take no parameters).
///
/// Users write `#[vireo::main]`: the runtime names this attribute when it is
/// built with its `rt-multi-thread` feature. The arguments are the
/// [options](crate#options); the default flavour is `"multi_thread"`. The
/// rewrite is shown under [what it expands to](crate#what-it-expands-to),
/// and each message under [errors](crate#errors).
///
/// # Example
///
/// ```
/// # include!("doctest_runtime.rs");
/// #[vireo::main]
/// async fn main() {
///     let answer = async { 6 * 7 }.await;
///     assert_eq!(answer, 42);
/// }
/// ```
#[proc_macro_attribute]
pub fn main(args: TokenStream, item: TokenStream) -> TokenStream {
    attribute(vireo_main, args, item)
}

/// [`main`](macro@main) for a runtime built without its multi-threaded
/// flavour: the same rewrite, but the flavour must be chosen. The default,
/// `"multi_thread"`, fails with "The default runtime flavor is
/// `multi_thread`, but the `rt-multi-thread` feature is disabled.", and
/// `flavor = "multi_thread"` with "The runtime flavor `multi_thread` requires
/// the `rt-multi-thread` feature." (so `worker_threads` is never accepted).
/// The other [options](crate#options) are those of `main`.
///
/// Users write `#[vireo::main]`: the runtime names this attribute when it is
/// built with its `rt` feature and without `rt-multi-thread`.
///
/// # Example
///
/// ```
/// # include!("doctest_runtime.rs");
/// #[vireo_macros::main_rt(flavor = "current_thread", start_paused = true)]
/// async fn main() {
///     assert_eq!(async { "paused" }.await, "paused");
/// }
/// ```
#[proc_macro_attribute]
pub fn main_rt(args: TokenStream, item: TokenStream) -> TokenStream {
    attribute(vireo_main_rt, args, item)
}

/// Runs an `async fn` test on a runtime: the function becomes an ordinary
/// `#[test]` function that builds a `vireo` runtime, single-threaded unless
/// the arguments say otherwise, and blocks on the pinned body.
///
/// Users write `#[vireo::test]`: the runtime names this attribute when it is
/// built with its `rt-multi-thread` feature. The arguments are the
/// [options](crate#options); the default flavour is `"current_thread"`.
/// Other attributes of the function (`#[should_panic]`, `#[ignore]`, ...)
/// are kept, and the test may return `Result<(), E>`; see
/// [what it expands to](crate#what-it-expands-to) and
/// [stacking with other attributes](crate#stacking-with-other-attributes).
///
/// # Example
///
/// A doctest is not built as a test, so the test functions below are
/// compiled away after the expansion; the doctest checks that the attribute
/// expands without an error. `cargo test` runs such a function like any
/// other test.
///
/// ```
/// # include!("doctest_runtime.rs");
/// async fn double(x: u32) -> u32 {
///     x * 2
/// }
///
/// #[vireo::test]
/// async fn doubles() {
///     assert_eq!(double(21).await, 42);
/// }
///
/// #[vireo::test(flavor = "multi_thread", worker_threads = 2)]
/// async fn doubles_on_two_threads() -> Result<(), String> {
///     (double(2).await == 4).then_some(()).ok_or("wrong".to_string())
/// }
/// # fn main() {}
/// ```
#[proc_macro_attribute]
pub fn test(args: TokenStream, item: TokenStream) -> TokenStream {
    attribute(vireo_test, args, item)
}

/// [`test`](macro@test) for a runtime built without its multi-threaded
/// flavour: the same rewrite, but `"multi_thread"` is refused with "The
/// runtime flavor `multi_thread` requires the `rt-multi-thread` feature."
/// (so `worker_threads` is never accepted). The other
/// [options](crate#options) are those of `test`.
///
/// Users write `#[vireo::test]`: the runtime names this attribute when it is
/// built with its `rt` feature and without `rt-multi-thread`.
///
/// # Example
///
/// As with [`test`](macro@test), the doctest checks the expansion; the test
/// runs under `cargo test`.
///
/// ```
/// # include!("doctest_runtime.rs");
/// #[vireo_macros::test_rt(unhandled_panic = "shutdown_runtime")]
/// async fn runs_on_one_thread() {
///     let sum = async { 1 + 1 }.await;
///     assert_eq!(sum, 2);
/// }
/// # fn main() {}
/// ```
#[proc_macro_attribute]
pub fn test_rt(args: TokenStream, item: TokenStream) -> TokenStream {
    attribute(vireo_test_rt, args, item)
}

/// Stands for [`main`](macro@main) when the runtime is built with neither of
/// its runtime flavours: every use is one compile error at the attribute,
/// `The #[vireo::main] macro requires rt or rt-multi-thread.`, and the
/// function is dropped. It takes any arguments and any item.
///
/// Users write `#[vireo::main]`: the runtime names this attribute when it is
/// built without its `rt` and `rt-multi-thread` features.
///
/// # Example
///
/// ```compile_fail
/// // error: The #[vireo::main] macro requires rt or rt-multi-thread.
/// #[vireo_macros::main_fail(flavor = "current_thread")]
/// async fn run() {}
/// # fn main() {}
/// ```
///
/// # What it expands to
///
/// ```text
/// ::core::compile_error! { "The #[vireo::main] macro requires rt or rt-multi-thread." }
/// ```
#[proc_macro_attribute]
pub fn main_fail(args: TokenStream, item: TokenStream) -> TokenStream {
    attribute(vireo_main_fail, args, item)
}

/// Stands for [`test`](macro@test) when the runtime is built with neither of
/// its runtime flavours: every use is one compile error at the attribute,
/// `The #[vireo::test] macro requires rt or rt-multi-thread.`, and the
/// function is dropped. It takes any arguments and any item.
///
/// Users write `#[vireo::test]`: the runtime names this attribute when it is
/// built without its `rt` and `rt-multi-thread` features.
///
/// # Example
///
/// ```compile_fail
/// // error: The #[vireo::test] macro requires rt or rt-multi-thread.
/// #[vireo_macros::test_fail]
/// async fn checks() {}
/// # fn main() {}
/// ```
///
/// # What it expands to
///
/// ```text
/// ::core::compile_error! { "The #[vireo::test] macro requires rt or rt-multi-thread." }
/// ```
#[proc_macro_attribute]
pub fn test_fail(args: TokenStream, item: TokenStream) -> TokenStream {
    attribute(vireo_test_fail, args, item)
}

/// Declares the types behind one `vireo::select!`: from the number of token
/// trees inside the first group of the input, one per branch, the enum `Out`
/// with a variant per branch and a last `Disabled`, and `Mask`, the
/// smallest unsigned integer type with a bit per branch. More than 64
/// branches fail the expansion with "up to 64 branches supported"; input
/// that does not begin with a group fails with "unexpected macro input".
///
/// Not for direct use: the runtime's `select!` calls it inside a module of
/// its own, which the `pub(super)` declarations are visible from.
///
/// # Example
///
/// ```
/// mod __select_util {
///     vireo_macros::select_priv_declare_output_enum!((_ _ _));
/// }
///
/// let out: __select_util::Out<u8, &str, ()> = __select_util::Out::_1("second");
/// let disabled: __select_util::Mask = 0b101;
/// assert_eq!(std::mem::size_of_val(&disabled), 1);
/// assert!(matches!(out, __select_util::Out::_1("second")));
/// ```
///
/// # What it expands to
///
/// For `((_ _ _))`, three branches:
///
/// ```text
/// pub(super) enum Out<_0, _1, _2> { _0(_0), _1(_1), _2(_2), Disabled, }
/// pub(super) type Mask = u8;
/// ```
///
/// `u16` from 9 branches on, `u32` from 17, `u64` from 33.
#[doc(hidden)]
#[proc_macro]
pub fn select_priv_declare_output_enum(input: TokenStream) -> TokenStream {
    function(vireo_select_priv_declare_output_enum, input)
}

/// Removes the binding modifiers from one `vireo::select!` branch pattern:
/// the `ref` and `mut` of identifier patterns and the `mut` of reference
/// patterns, in every sub-pattern. `select!` tries the cleaned pattern on a
/// borrow of a branch's output before it moves the output into the user's
/// pattern. Every token keeps its span. Input that is not exactly one
/// pattern (a top-level `|`, tokens left over) comes back unchanged.
///
/// Not for direct use: the runtime's `select!` calls it.
///
/// # Example
///
/// ```
/// let output = (Some(1u8), 2u8);
/// match &output {
///     // Cleaned to `(Some(first), second)`: both bind by reference.
///     vireo_macros::select_priv_clean_pattern!((Some(ref first), mut second)) => {
///         assert_eq!((*first, *second), (1, 2));
///     }
///     _ => unreachable!(),
/// }
/// ```
///
/// # What it expands to
///
/// ```text
/// (Some(ref first), mut second)   =>  (Some(first), second)
/// Point { x: ref mut a, ref y, .. }  =>  Point { x: a, y, .. }
/// &mut (ref a, b)                 =>  &(a, b)
/// Some(ref x) | None              =>  Some(ref x) | None   (not one pattern: unchanged)
/// ```
#[doc(hidden)]
#[proc_macro]
pub fn select_priv_clean_pattern(input: TokenStream) -> TokenStream {
    function(vireo_select_priv_clean_pattern, input)
}

#[cfg(test)]
mod tests {
    // The macros stand in the order of the macro table, host/boundary/entries.def,
    // each calling the core's entry of its own name.
    #[test]
    fn exports_the_macro_table_in_order() {
        let source = include_str!("lib.rs");
        let mut from = 0;
        let mut rows = 0;
        for line in include_str!("../host/boundary/entries.def").lines() {
            let (kind, rest) = if let Some(rest) = line.strip_prefix("VIREO_ATTRIBUTE_ENTRY(") {
                ("#[proc_macro_attribute]", rest)
            } else if let Some(rest) = line.strip_prefix("VIREO_FUNCTION_ENTRY(") {
                ("#[proc_macro]", rest)
            } else {
                continue;
            };
            let name = rest.trim_end_matches(')');
            let export = format!("{kind}\npub fn {name}(");
            let Some(at) = source[from..].find(&export) else {
                panic!("`{name}` is not exported as {kind} after the row before it");
            };
            from += at + export.len();
            let call = source[from..]
                .find("(vireo_")
                .map(|at| &source[from + at + 1..]);
            let want = format!("vireo_{name},");
            assert!(
                call.is_some_and(|c| c.starts_with(&want)),
                "`{name}` does not call vireo_{name}"
            );
            rows += 1;
        }
        assert_eq!(rows, 8);
    }
}

// The build script's modules, tested with the crate since a build script
// has no tests of its own (`core_build/*_tests.rs`): tables of its
// pure parts (the choice of C++ toolchain, the sharing of the core's sources
// among batches, the reading of depfiles), and the walk that finds the
// sources, on a small tree.
#[cfg(test)]
#[path = "../core_build/mod.rs"]
// The build script calls what the tables have no need of.
#[allow(dead_code)]
mod core_build;
