/*
 * Runs read_expr over Rust expressions given as text and checks where it succeeds, where it stops
 * and how it fails. Round trips, stopping points and failures are tables handed to shared helpers,
 * so a new case there is a new row. The tests on length and depth build their sources with
 * nested(), which repeats a prefix and a suffix around a core. The last test compares a host's
 * count of fetched groups before and after a read.
 */
#include "host/syntax/expr.hpp"

#include <gtest/gtest.h>

#include "reader_cases.hpp"

namespace vireo {
namespace {

using standalone::to_text;
using namespace testing_support;

// Several rows turn on how tokens are split or who owns a brace. In `a::<u8>>= b` the first `>`
// closes the generic arguments and the rest is the comparison `>=`. In `if x == S {} else {}` the
// braces are the block and not a struct literal, while the parentheses in `match (S { a }) {}`
// allow the literal.
const char* const kExprs[] = {
    "1",
    "-1",
    "\"text\"",
    "true",
    "x",
    "a::b::<T>::c",
    "<T as Default>::default()",
    "!x && -y || *z",
    "&mut x",
    "&raw const x",
    "&raw mut x",
    "&&x",
    "a + b * c - d / e % f",
    "a << b >> c & d ^ e | f",
    "a == b && c != d || e < f && g >= h",
    "x = y = z",
    "x += 1",
    "x <<= 2",
    "x >>= 2",
    "a as u8 as u64",
    "x as usize + 1",
    "-x as i64",
    "..",
    "..b",
    "a..",
    "a..b",
    "a..=b",
    "..=b",
    "f(a, b,)",
    "x.method::<T>(a).field.0.await?",
    "x.0.1",
    "x[i][j]",
    "f()()",
    "{ a; b }",
    "'a: { break 'a 1; }",
    "unsafe { x }",
    "async { x.await }",
    "async move { x }",
    "const { 1 + 2 }",
    "|a, b| a + b",
    "move || x",
    "async || x",
    "async move |x| x",
    "|x: u8| -> u8 { x }",
    "|&(a, b): &(u8, u8), mut c| a",
    "|| ()",
    "if a { b } else if c { d } else { e }",
    "if let Some(x) = y && x > 1 { x }",
    "if x == S {} else {}",
    "match x { _ => 1 }",
    "match (S { a }) {}",
    "while let Some(x) = it.next() { }",
    "while i < n {}",
    "loop { break; }",
    "'outer: loop { continue 'outer; }",
    "'l: while x {}",
    "for (i, x) in v.iter().enumerate() { }",
    "for x in 0..n {}",
    "for x in 0.. {}",
    "return",
    "return x + 1",
    "break 'a v",
    "continue",
    "let Some(x) = y",
    "S { a, b: 1, ..base }",
    "S { a, }",
    "S { 0: a, 1: b }",
    "S { .. }",
    "S { #[cfg(x)] a: 1 }",
    "a::S::<T> { x }",
    "()",
    "(a)",
    "(a,)",
    "(a, b)",
    "[]",
    "[1, 2, 3,]",
    "[0u8; 4]",
    "vec![1, 2]",
    "m!(x)",
    "m! { x }",
    "a != b",
    "_",
    "#[allow(unused)] x",
    "#[a] #[b] || x",
    "f(|x| x + 1, y)",
    "x?.y?",
    "a::<u8>>= b",
    "Vec::<Vec<u8>>::new()",
    "Pin::new(&mut fut).poll(cx)",
    "format!(\"{}\", x).len() > 0",
    "*x.borrow_mut() += 1",
    "a = if b { c } else { d }",
    "|| if x { 1 } else { 2 }",
    "x.await.y()?",
    "f(if x { 1 } else { 2 })",
    "1..=9",
    "a.b.c.d()",
};

TEST(Expr, RealWorldExpressionsPrintBackExactly) { expect_round_trips(kExprs, read_expr); }

// Where an expression ends matters as much as what it takes: the arm's `=>`,
// a statement's `;`, and the brace after a condition.
TEST(Expr, StopsWhereTheExpressionEnds) {
  // Each row holds a source and the printed form of the part taken, which is spaced by token:
  // `f(x)` comes back as `f (x)`. In `S {} x` the braces belong to the struct literal, but after
  // the call in `f(x) {}` they are left for the caller.
  const StopCase cases[] = {
      {"a => b", "a"},    {"x, y", "x"},           {"x; y", "x"},           {"f(x) {}", "f (x)"},
      {"S {} x", "S {}"}, {"a..b => c", "a .. b"}, {"return; x", "return"}, {"1 + 2 3", "1 + 2"},
  };
  expect_stops(cases, read_expr);
}

// Each row holds a source, the message and the place as line:column, counted from 1. Input that
// runs out at the top level is reported at call_site, but inside a group at its opening: `x[]`
// gives 1:2. Chained operators are reported at the second one, so `a < b + c > d` gives 1:11. In
// `while x == S { a } {}` the first braces become the loop's body, which leaves the second pair
// unexpected at 1:20.
const FailCase kExprFailures[] = {
    {"", "unexpected end of input, expected expression", "call_site"},
    {"a +", "unexpected end of input, expected expression", "call_site"},
    {"+ a", "expected expression", "1:1"},
    {"a == b == c", "comparison operators cannot be chained", "1:8"},
    {"a < b + c > d", "comparison operators cannot be chained", "1:11"},
    {"a..b..c", "range operators cannot be chained", "1:5"},
    {"f(a b)", "expected `,`", "1:5"},
    {"x.", "unexpected end of input, expected identifier or integer", "call_site"},
    {"x.0u8", "expected identifier or integer", "1:3"},
    {"x.f::g()", "expected `<`", "1:6"},
    {"if x", "unexpected end of input, expected curly braces", "call_site"},
    {"if x {} else y", "expected curly braces", "1:14"},
    {"while x == S { a } {}", "unexpected token", "1:20"},
    {"for x y {}", "expected `in`", "1:7"},
    {"|x| -> u8 x", "expected curly braces", "1:11"},
    {"|x", "unexpected end of input, expected `,` or `|`", "call_site"},
    {"let x", "unexpected end of input, expected `=`", "call_site"},
    {"S { a: }", "unexpected end of input, expected expression", "1:3"},
    {"S { ..a, }", "unexpected token", "1:8"},
    {"[1; 2; 3]", "unexpected token", "1:6"},
    {"x as", "unexpected end of input, expected type", "call_site"},
    {"'a: x", "expected curly braces", "1:5"},
    {"a = =", "expected expression", "1:5"},
    {"x[]", "unexpected end of input, expected expression", "1:2"},
};

TEST(Expr, MalformedExpressionsFailWhereReadingStopped) {
  expect_failures(kExprFailures, read_expr);
}

// Long chains of prefixes and operators are read in a loop: they cost no
// stack, so they read to their end.
TEST(Expr, LongFlatChainsRead) {
  standalone::Host host;
  for (std::string source :
       {nested("!", "x", "", 100000), nested("- ", "x", "", 100000), nested("&", "x", "", 100000),
        nested("x + ", "1", "", 100000), nested("a = ", "b", "", 100000),
        nested("|x| ", "x", "", 100000), nested("return ", "x", "", 100000),
        "if a {}" + nested(" else if a {}", "", "", 100000)}) {
    TokenStream input = host.stream(source);
    Result<Expr> expr = read_all(input, read_expr);
    // The streamed text is evaluated only when the check fails, so error() is not called on a good
    // result. The cut to 20 characters keeps a source of several hundred thousand out of the log.
    EXPECT_TRUE(expr.ok()) << source.substr(0, 20) << ": " << expr.error().message;
  }
}

// Unlike the flat chains, each level here has to be finished inside the one before it, so a reader
// without a depth limit would use up the stack.
TEST(Expr, DeepNestingEndsInAnError) {
  expect_too_deep(nested("(", "x", ")", 100000), read_expr);
  expect_too_deep(nested("[", "x", "]", 100000), read_expr);
  expect_too_deep(nested("f(", "x", ")", 100000), read_expr);
  expect_too_deep(nested("x[", "0", "]", 100000), read_expr);
  // Here the depth comes from conditions and not from enclosing tokens: `if if x {} {}` has its
  // blocks side by side, yet each `if` waits for the inner one to end.
  expect_too_deep(nested("if ", "x", " {}", 100000), read_expr);
  expect_too_deep(nested("match ", "x", " {}", 100000), read_expr);
  expect_too_deep(nested("S { a: ", "x", " }", 100000), read_expr);
  // The array length leads from a type back into an expression, so the depth has to add up across
  // both kinds of reading.
  expect_too_deep(nested("x as [u8; ", "0", "]", 100000), read_expr);
}

// Blocks, macro arguments and match arms are read for their extent only:
// nothing inside them is fetched.
TEST(Expr, BlocksAndMacroArgumentsAreNotOpened) {
  standalone::Host host;
  for (const char* source : {"{ ((a)) }", "m!((a))", "match x { _ => ((a)) }", "loop { (a) }",
                             "async move { (a) }", "|| { (a) }"}) {
    TokenStream input = host.stream(source);
    // The count runs on across the sources, as they share one host, so only the difference belongs
    // to this read. Taking it after stream() leaves out whatever building the input fetched.
    size_t before = host.groups_fetched();
    // Success is required first, because a read that gave up early could also fetch nothing and
    // pass the check below.
    ASSERT_TRUE(read_all(input, read_expr).ok()) << source;
    EXPECT_EQ(host.groups_fetched() - before, 0u) << source;
  }
}

}  // namespace
}  // namespace vireo
