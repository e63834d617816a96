/*
 * Exercises `read_signature` from three sides: signatures that must print back unchanged,
 * signatures whose fields are inspected one by one, and inputs that must end in an error. The
 * tables run through the drivers of reader_cases.hpp, which read each input whole through
 * `read_all`; one test instead drives a cursor by hand to begin past the first token. Each host
 * both lexes the text and turns spans back into places, so a span is looked up in the host that
 * made its stream.
 */
#include "host/syntax/signature.hpp"

#include <gtest/gtest.h>

#include <string>

#include "reader_cases.hpp"
#include "standalone/standalone_host.hpp"

namespace vireo {
namespace {

using standalone::to_text;
using namespace testing_support;

// Signatures as real code writes them: each must read whole and print back
// token for token, spans and spacing included.
const char* const kRoundTrips[] = {
    "fn main()",
    "async fn main()",
    "const unsafe extern \"C\" fn f()",
    "extern fn f()",
    "async unsafe extern \"system\" fn f()",
    "fn r#main()",
    "fn f<'a, 'b: 'a, T: Clone + 'a, const N: usize>(x: &'a [T; N]) -> Option<&'a T> where T: Send",
    "fn f<T = u8, const B: bool = true>()",
    "fn f(&self)",
    "fn f(&mut self, x: u8)",
    "fn f(&'a mut self)",
    "fn f(mut self)",
    "fn f(self: Box<Self>)",
    "fn f(self: Pin< &mut Self>)",
    "fn f(mut self: Rc<Self>,)",
    "fn f<F>(f: F) where F: for<'a> Fn(&'a u8) -> &'a u8",
    "fn f(x: impl Iterator<Item = Box<dyn Fn() -> u8>>) -> impl Fn(u8) -> u8",
    "fn f(g: fn(u8) -> u8, a: [u8; 4], s: &[u8], t: (u8, (u16,)), u: ())",
    "fn f(x: <T as Trait>::X) -> <Vec<T> as IntoIterator>::Item",
    "fn f(p: *const u8, q: *mut *mut u8) -> !",
    "fn f((a, b): (u8, u8), Point { x, .. }: Point, [first, ..]: [u8; 2], _: u8)",
    "fn f(mut m: u8, ref r: u8, &x: &u8, S(a, b): S)",
    "fn f(self::Unit: self::Unit)",
    "fn f(x: Vec<Vec<u8>>,)",
    "fn f() -> Result<(), Box<dyn std::error::Error + Send + Sync + 'static>>",
    "async unsafe fn f<'a>(x: &'a mut dyn for<'b> FnMut(&'b str) -> &'b str)",
    "fn f(#[attr] &self, #[cfg(x)] #[allow(unused)] a: u8)",
    "fn f<T>() where T: Iterator, T::Item: Copy, for<'a> &'a T: Into<u8>",
    "unsafe extern \"C\" fn printf(fmt: *const u8, ...)",
    "unsafe extern \"C\" fn printf(fmt: *const u8, args: ...)",
};

TEST(Signature, RealWorldSignaturesPrintBackExactly) {
  expect_round_trips(kRoundTrips, read_signature);
}

TEST(Signature, HoldsItsParts) {
  standalone::Host host;
  // Every optional part is present at once, so a part stored in the wrong field shows up in the
  // checks below.
  TokenStream input =
      host.stream("const async unsafe extern \"C\" fn r#main<T>(&self, x: T) -> T where T: Copy");
  Result<Signature> sig = read_all(input, read_signature);
  ASSERT_TRUE(sig.ok()) << sig.error().message;
  EXPECT_TRUE(sig->const_token && sig->async_token && sig->unsafe_token);
  EXPECT_EQ(to_text(sig->abi), "extern \"C\"");
  // Columns count from 1: `const async unsafe extern "C" ` takes 30 characters, so `fn` starts at
  // 31.
  EXPECT_EQ(host.where(sig->fn_token.span), "1:31");
  EXPECT_EQ(sig->ident.text, "r#main");
  EXPECT_EQ(to_text(sig->generics.params), "< T >");
  // The receiver counts as a parameter, marked by its flag, so `&self` and `x: T` make two.
  ASSERT_EQ(sig->params.size(), 2u);
  EXPECT_TRUE(sig->params[0].receiver);
  EXPECT_EQ(to_text(sig->params[0].tokens), "& self");
  EXPECT_FALSE(sig->params[1].receiver);
  EXPECT_EQ(to_text(sig->params[1].tokens), "x : T");
  EXPECT_FALSE(sig->variadic);
  ASSERT_TRUE(sig->output);
  EXPECT_EQ(to_text(sig->output->tokens), "T");
  // The where clause is held with the generics although it is written after the return type, and
  // the output's tokens stop before it.
  EXPECT_EQ(to_text(sig->generics.where_clause), "where T : Copy");
}

TEST(Signature, VariadicIsNoParameter) {
  standalone::Host host;
  // The comma after `...` is accepted too, and must not add a second parameter.
  TokenStream input = host.stream("unsafe extern \"C\" fn f(a: u8, ...,)");
  Result<Signature> sig = read_all(input, read_signature);
  ASSERT_TRUE(sig.ok()) << sig.error().message;
  EXPECT_TRUE(sig->variadic);
  EXPECT_EQ(sig->params.size(), 1u);
  EXPECT_FALSE(sig->output);
}

TEST(Signature, ClearingAsyncDropsOnlyAsync) {
  standalone::Host host;
  TokenStream input = host.stream("pub const async unsafe fn f() -> u8");
  Cursor c = Cursor::over(input);
  // Steps over `pub`, which is not part of what `read_signature` is given.
  c.next();
  Result<Signature> sig = read_signature(c);
  ASSERT_TRUE(sig.ok()) << sig.error().message;
  sig->async_token.reset();
  TokenStream printed;
  to_tokens(printed, *sig);
  // The trees are `pub` 0, `const` 1, `async` 2, `unsafe` 3 and so on: keeping 1 and then 3 onward
  // leaves out just `async`. The dumps are compared, so the remaining tokens must keep their own
  // spans and spacing.
  TokenStream expected = TokenStream({input[1]});
  for (size_t i = 3; i < input.size(); ++i) expected.push(input[i]);
  EXPECT_EQ(host.dump(printed), host.dump(expected));
}

// Where input runs out decides the place: at the top level it is the call site, inside parentheses
// it is the opening one, as 1:5 in `fn f(a)`. In the last case the signature is complete by
// itself, and the error falls on the leftover `u8` at column 14.
const FailCase kFailures[] = {
    {"struct S;", "expected `fn`", "1:1"},
    {"async f()", "expected `fn`", "1:7"},
    {"fn", "unexpected end of input, expected identifier", "call_site"},
    {"fn 1()", "expected identifier", "1:4"},
    {"fn fn()", "expected identifier", "1:4"},
    {"fn f", "unexpected end of input, expected parentheses", "call_site"},
    {"fn f[]", "expected parentheses", "1:5"},
    {"fn f(a: u8 b: u8)", "expected `,`", "1:12"},
    {"fn f(a)", "unexpected end of input, expected `:`", "1:5"},
    {"fn f(a: u8,,)", "expected pattern", "1:12"},
    {"fn f(#[a] )", "unexpected end of input, expected pattern", "1:5"},
    {"unsafe extern \"C\" fn f(..., a: u8)", "the variadic `...` must be the last parameter",
     "1:24"},
    {"fn f() ->", "unexpected end of input, expected type", "call_site"},
    {"fn f() -> u8 u8", "unexpected token", "1:14"},
};

TEST(Signature, FaultsReportWhereReadingStopped) { expect_failures(kFailures, read_signature); }

// A nesting depth that the reader's guard must stop, far below what would
// exhaust the stack and far above any real code.
TEST(Signature, DeepNestingEndsInAnError) {
  constexpr int depth = 100000;
  expect_too_deep("fn f(x: " + nested("(", "u8", ")", depth) + ")", read_signature);
  // Angle brackets are puncts, not groups, so this token stream stays flat inside the parentheses
  // and the depth arises only while the type is read.
  expect_too_deep("fn f(x: " + nested("Vec<", "u8", ">", depth) + ")", read_signature);
  // A prefix needs no closer, hence the empty `close`.
  expect_too_deep("fn f(x: " + nested("&", "u8", "", depth) + ")", read_signature);
  // Here the nesting is in the parameter's pattern, before its `:`.
  expect_too_deep("fn f(" + nested("(", "x", ")", depth) + ": u8)", read_signature);
  expect_too_deep("fn f() -> " + nested("[", "u8", "]", depth), read_signature);
  expect_too_deep("fn f<T: " + nested("Fn(", "", ")", depth) + ">()", read_signature);
  // Attribute contents count as well, with both kinds of bracket.
  expect_too_deep("fn f(#[a = " + nested("(", "1", ")", depth) + "] x: u8)", read_signature);
  expect_too_deep("fn f(#[a = " + nested("[", "1", "]", depth) + "] x: u8)", read_signature);
}

}  // namespace
}  // namespace vireo
