/*
 * Checks the path reader in its three styles: type, expression and module. Tables of valid paths
 * are read and printed back, stop cases pin how much of a longer input is taken, and failure cases
 * pin message and position. Other tests look into the `Path` itself: its qualified self, segments,
 * arguments and `single_ident`. `path_from_str`, which makes a path from a string and gives its
 * tokens a single span, is tested near the end, followed by inputs nested too deeply to accept.
 */
#include "host/syntax/path.hpp"

#include <gtest/gtest.h>

#include <string>

#include "reader_cases.hpp"

namespace vireo {
namespace {

using standalone::to_text;
using namespace testing_support;

// The shared helpers call a reader with a cursor and nothing else, so these wrappers fix the style
// argument.
Result<Path> read_type_path(Cursor& c) { return read_path(c, PathStyle::Type); }
Result<Path> read_expr_path(Cursor& c) { return read_path(c, PathStyle::Expr); }
Result<Path> read_mod_path(Cursor& c) { return read_path(c, PathStyle::Mod); }

// In the type style, arguments may follow a name directly or after `::`. Where lists end together,
// as in `Vec<Vec<u8>>`, each `>` closes one of them, so the pair must not be taken as a single
// operator.
const char* const kTypePaths[] = {
    "a",
    "::std::collections::HashMap<String, Vec<u8>>",
    "crate::runtime::Builder",
    "self::a",
    "super::super::b",
    "Self::Item",
    "r#type::r#match",
    "Vec<Vec<u8>>",
    "Vec::<u8>",
    "Box<dyn Fn(u8) -> u8 + Send + 'static>",
    "Iterator<Item = u8>",
    "Iterator<Item=&u8>",
    "Stream<Item: Send + 'static>",
    "LendingIterator<Item<'a> = &'a u8>",
    "Array<u8, 3>",
    "Array<u8, -3>",
    "Array<u8, { N + 1 }>",
    "Array<u8, N>",
    "Flag<true>",
    "Cow<'static, str>",
    "Fn(A, B) -> C",
    "FnOnce()",
    "FnMut(&mut u8,) -> Option<u8>",
    "Map<K, V,>",
    "<T as Trait>::X",
    "<T>::X",
    "<Vec<T> as IntoIterator>::IntoIter::Item",
    "<<T as A>::B as C>::D",
    "Wrap<<T as Trait>::X>",
    "a::b<'a, T>::c<U>",
};

TEST(Path, TypePathsPrintBackExactly) { expect_round_trips(kTypePaths, read_type_path); }

// Here arguments need the `::` before `<`, except in the leading qualified self, where `<` can
// only open a type.
const char* const kExprPaths[] = {
    "a::b",
    "Vec::<u8>::new",
    "iter::empty::<(u8, u16)>",
    "<T as Default>::default",
    "<[u8]>::len",
    "::core::mem::size_of::<T>",
};

TEST(Path, ExprPathsPrintBackExactly) { expect_round_trips(kExprPaths, read_expr_path); }

// Where a path stops matters as much as what it takes: an expression's `<`
// is an operator, a module path takes no arguments, and a `::` that does not
// go on to a segment belongs to whatever comes next (a use tree's `{`).
TEST(Path, StopsWhereItsStyleEnds) {
  const StopCase expr_paths[] = {{"a < b", "a"}, {"f(x)", "f"}};
  expect_stops(expr_paths, read_expr_path);
  const StopCase mod_paths[] = {{"Vec<u8>", "Vec"}};
  expect_stops(mod_paths, read_mod_path);
  // In `Vec<u8>>= x` the path takes just the first `>` of `>>=` and leaves the rest to the caller.
  const StopCase type_paths[] = {
      {"a::b::{c, d}", "a :: b"},
      {"a::*", "a"},
      {"T: Copy", "T"},
      {"Vec<u8>>= x", "Vec < u8 >"},
  };
  expect_stops(type_paths, read_type_path);
}

TEST(Path, HoldsSegmentsArgumentsAndQualifiedSelf) {
  standalone::Host host;
  TokenStream input = host.stream("<T as Tr>::a::<u8>::b");
  Result<Path> path = read_all(input, read_expr_path);
  ASSERT_TRUE(path.ok()) << path.error().message;
  EXPECT_EQ(to_text(path->qself), "< T as Tr >");
  // The `::` after the qualified self does not count as a leading colon; that flag is for paths
  // such as `::x::y`.
  EXPECT_FALSE(path->leading_colon);
  ASSERT_EQ(path->segments.size(), 2u);
  EXPECT_EQ(path->segments[0].ident.text, "a");
  // A segment's arguments keep the `::` written before them, so they print back as they were read.
  EXPECT_EQ(to_text(path->segments[0].arguments), "::< u8 >");
  // `b` starts at column 21 of the input, which shows that the second segment holds the original
  // token with its span.
  EXPECT_EQ(host.where(path->segments[1].ident.span), "1:21");
  EXPECT_TRUE(path->segments[1].arguments.empty());
}

// A configuration hands its crate path over by a move, over the path the
// result may hold already; a move assignment makes the path again in place.
TEST(Path, MovesKeepEveryPart) {
  standalone::Host host;
  TokenStream first = host.stream("<T as Tr>::a::<u8>::b");
  TokenStream second = host.stream("<T as Tr>::a::<u8>::b");
  // The target begins as a path with a leading colon and no qualified self, so a part left behind
  // by the assignment would show below. It is read in the type style because `y<z>` has no `::`
  // before its arguments.
  TokenStream third = host.stream("::x::y<z>");
  Result<Path> constructed_from = read_all(first, read_expr_path);
  Result<Path> assigned_from = read_all(second, read_expr_path);
  Result<Path> target = read_all(third, read_type_path);
  ASSERT_TRUE(constructed_from.ok() && assigned_from.ok() && target.ok());
  Path constructed(vireo::move(*constructed_from));
  *target = vireo::move(*assigned_from);
  for (const Path* p : {&constructed, &*target}) {
    EXPECT_EQ(to_text(p->tokens), "< T as Tr >:: a ::< u8 >:: b");
    EXPECT_EQ(to_text(p->qself), "< T as Tr >");
    EXPECT_FALSE(p->leading_colon);
    ASSERT_EQ(p->segments.size(), 2u);
    EXPECT_EQ(p->segments[0].ident.text, "a");
    EXPECT_EQ(to_text(p->segments[0].arguments), "::< u8 >");
    EXPECT_EQ(p->segments[1].ident.text, "b");
  }
}

// One segment is not enough: a leading colon, arguments or a qualified self each rule it out.
// Keywords such as `crate` count, and a raw name keeps its `r#`.
TEST(Path, SingleIdentOnlyForOneBareSegment) {
  struct Case {
    const char* input;
    const char* ident;  // "" for none
  } cases[] = {
      {"flavor", "flavor"}, {"crate", "crate"}, {"r#main", "r#main"}, {"::flavor", ""},
      {"a::b", ""},         {"a<T>", ""},       {"<T>::a", ""},
  };
  standalone::Host host;
  for (const Case& tc : cases) {
    TokenStream input = host.stream(tc.input);
    Result<Path> path = read_all(input, read_type_path);
    ASSERT_TRUE(path.ok()) << tc.input << ": " << path.error().message;
    const TokenTree* ident = path->single_ident();
    EXPECT_EQ(ident ? std::string(ident->text) : "", tc.ident) << tc.input;
  }
}

// For `a::` and `a::fn` the path itself is read as `a`, and the error comes from the `::` left
// over, hence `unexpected token` at column 2. Errors inside an argument list point at the token
// that did not fit, as in `Vec<u8 u16>` at column 8.
const FailCase kTypePathFailures[] = {
    {"", "unexpected end of input, expected identifier", "call_site"},
    {"fn", "expected identifier", "1:1"},
    {"a::", "unexpected token", "1:2"},
    {"a::fn", "unexpected token", "1:2"},
    {"_", "expected identifier", "1:1"},
    {"Vec<u8", "unexpected end of input, expected `,` or `>`", "call_site"},
    {"Vec<u8 u16>", "expected `,` or `>`", "1:8"},
    {"Vec<,>", "expected type", "1:5"},
    {"Iterator<Item = >", "expected type", "1:17"},
    {"Stream<Item: >", "expected trait bound", "1:14"},
    {"<T as Trait>", "unexpected end of input, expected `::`", "call_site"},
    {"<T Trait>::X", "expected `>`", "1:4"},
    {"Fn(u8 u16)", "expected `,`", "1:7"},
    {"Fn(u8) ->", "unexpected end of input, expected type", "call_site"},
    {"1x", "expected identifier", "1:1"},
};

TEST(Path, MalformedPathsFailWhereReadingStopped) {
  expect_failures(kTypePathFailures, read_type_path);
}

TEST(Path, FromStringCarriesTheLiteralSpan) {
  standalone::Host host;
  TokenStream lit = host.stream("\"x\"");
  Span span = lit[0].span;
  Result<Path> path = path_from_str("vireo::inner<T>", span);
  ASSERT_TRUE(path.ok()) << path.error().message;
  ASSERT_EQ(path->segments.size(), 2u);
  EXPECT_EQ(to_text(path->tokens), "vireo :: inner < T >");
  // The tokens have no place of their own in the source, so each one reports the literal's
  // position, 1:1.
  for (const TokenTree& t : path->tokens) EXPECT_EQ(host.where(t.span), "1:1");
  EXPECT_TRUE(path_from_str("::vireo", span).ok());
  // Stricter than the type style: `<T>::X` is refused here, although `read_type_path` accepts it.
  for (const char* bad : {"", "a b", "1x", "a::", "<T>::X", "a(", "\"s\""}) {
    EXPECT_FALSE(path_from_str(bad, span).ok()) << bad;
  }
}

TEST(Path, DeepArgumentsEndInAnError) {
  expect_too_deep(nested("Vec<", "u8", ">", 100000), read_type_path);
  // The first input nests through argument lists and this one through qualified selves, so both
  // ways of recursing must be limited.
  expect_too_deep(nested("<", "T", ">::X", 100000), read_type_path);
}

}  // namespace
}  // namespace vireo
