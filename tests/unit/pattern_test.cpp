/*
 * Checks the pattern reader by kind, by round trip and by where it stops or refuses. `read_pat`
 * takes one pattern and leaves a top-level `|` alone, while `read_pat_with_alternatives` gathers
 * the alternatives into one or pattern. `read_whole` wraps the first in `read_all`, so an input
 * passes only when a single pattern uses it up. `kind_of` turns the resulting node into the name
 * the tables expect. The last tests cover nesting, both far past `max_nesting` and within it, and
 * moving a node up over its parent.
 */
#include "host/syntax/pattern.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "reader_cases.hpp"
#include "standalone/standalone_host.hpp"

namespace vireo {
namespace {

using standalone::Host;
using standalone::to_text;

// In the order of PatKind.
const char* const kind_names[] = {"leaf",  "ident", "reference", "tuple", "tuple_struct", "struct",
                                  "slice", "or",    "paren",     "group", "box"};
// Indexed by the numeric value of the leaf's kind, so the order here must follow that enum. A kind
// added there without a name here would read the wrong entry or run past the end.
const char* const leaf_names[] = {"lit", "range", "path", "wild", "rest", "macro", "const"};

// Leaves are looked up first, so the result is the finer name, such as `lit` or `wild`, and the
// `leaf` entry of `kind_names` is never returned.
std::string kind_of(const Pat& pat) {
  if (const auto* leaf = pat.node.get_if<PatLeaf>()) {
    return leaf_names[static_cast<int>(leaf->kind)];
  }
  return kind_names[static_cast<int>(pat.node.kind())];
}

Result<Pat> read_whole(const TokenStream& tokens) {
  return read_all(tokens, [](Cursor& c) { return read_pat(c); });
}

struct ReadCase {
  const char* input;
  const char* kind;
};

class PatternReadTest : public testing::TestWithParam<ReadCase> {};

// Reading and printing gives every token back, in order, at its span.
TEST_P(PatternReadTest, ReadsAsOneKindAndPrintsBackAsWritten) {
  Host host;
  TokenStream input = host.stream(GetParam().input);
  Result<Pat> pat = read_whole(input);
  ASSERT_TRUE(pat.ok()) << pat.error().message << " at " << host.where(pat.error().start);
  EXPECT_EQ(kind_of(*pat), GetParam().kind);
  TokenStream printed;
  to_tokens(printed, *pat);
  EXPECT_EQ(host.dump(printed), host.dump(input));
  ASSERT_EQ(printed.size(), input.size());
  // The size check above keeps both indexes in range. Beyond equal dumps, each printed tree must
  // carry the same `host` value as the tree it was read from.
  for (size_t i = 0; i < input.size(); ++i) EXPECT_EQ(printed[i].host, input[i].host) << i;
}

// Some kinds hang on a single token. `(a)` is a paren pattern but `(a,)` and `(..)` are tuples.
// `None` reads as an identifier, because the tokens alone cannot tell a constant or unit variant
// from a new binding, while `A::B` can only be a path.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PatternReadTest,
    testing::Values(
        ReadCase{"x", "ident"}, ReadCase{"ref x", "ident"}, ReadCase{"mut x", "ident"},
        ReadCase{"ref mut x", "ident"}, ReadCase{"r#type", "ident"}, ReadCase{"None", "ident"},
        ReadCase{"x @ Some(ref y)", "ident"}, ReadCase{"rest @ ..", "ident"},
        ReadCase{"d @ 0..=9", "ident"}, ReadCase{"&x", "reference"},
        ReadCase{"&mut x", "reference"}, ReadCase{"&&mut x", "reference"},
        ReadCase{"&(a, b)", "reference"}, ReadCase{"()", "tuple"}, ReadCase{"(a,)", "tuple"},
        ReadCase{"(a, mut b)", "tuple"}, ReadCase{"(..)", "tuple"},
        ReadCase{"(first, .., last)", "tuple"}, ReadCase{"(a | b, c)", "tuple"},
        ReadCase{"(a)", "paren"}, ReadCase{"(a | b)", "paren"}, ReadCase{"Some(x)", "tuple_struct"},
        ReadCase{"E::V(a, b,)", "tuple_struct"}, ReadCase{"S::<u8>(x)", "tuple_struct"},
        ReadCase{"<T as Tr>::V(x)", "tuple_struct"}, ReadCase{"S {}", "struct"},
        ReadCase{"Point { x, y }", "struct"}, ReadCase{"S { .. }", "struct"},
        ReadCase{"Point { x: a, ref mut y, box z, 0: w, .. }", "struct"},
        ReadCase{"crate::S { a: 1 | 2, b: | c | d, }", "struct"}, ReadCase{"[]", "slice"},
        ReadCase{"[a, b]", "slice"}, ReadCase{"[first, .., last]", "slice"},
        ReadCase{"[x @ .., y]", "slice"}, ReadCase{"[a.., b]", "slice"}, ReadCase{"1", "lit"},
        ReadCase{"-1", "lit"}, ReadCase{"1.5", "lit"}, ReadCase{"\"s\"", "lit"},
        ReadCase{"'c'", "lit"}, ReadCase{"b'x'", "lit"}, ReadCase{"b\"bytes\"", "lit"},
        ReadCase{"true", "lit"}, ReadCase{"1..=9", "range"}, ReadCase{"'a'..'z'", "range"},
        ReadCase{"..=9", "range"}, ReadCase{"0..", "range"}, ReadCase{"-5...5", "range"},
        ReadCase{"A::MIN..=A::MAX", "range"}, ReadCase{"<T as Tr>::C..=9", "range"},
        ReadCase{"A::B", "path"}, ReadCase{"::std::f64::NAN", "path"}, ReadCase{"Self", "path"},
        ReadCase{"<T as Tr>::C", "path"}, ReadCase{"<T>::C", "path"}, ReadCase{"_", "wild"},
        ReadCase{"..", "rest"}, ReadCase{"m!(ref x)", "macro"}, ReadCase{"m![]", "macro"},
        ReadCase{"a::m! { x }", "macro"}, ReadCase{"const { 1 + 2 }", "const"},
        ReadCase{"box x", "box"}, ReadCase{"box ref x", "box"}));

TEST(Pattern, AlternativesReadAsOneOrPattern) {
  // A leading bar is enough to make an or pattern, even with one case, as in `| a`. Plain `a`
  // keeps its own kind, and its count of 0 is not compared, because there is no or node to look
  // into.
  struct Case {
    const char* input;
    const char* kind;
    size_t cases;
  };
  for (Case c : {Case{"a | b", "or", 2}, Case{"| a", "or", 1}, Case{"A | B(x) | C", "or", 3},
                 Case{"a", "ident", 0}}) {
    Host host;
    TokenStream input = host.stream(c.input);
    Result<Pat> pat = read_all(input, [](Cursor& cur) { return read_pat_with_alternatives(cur); });
    ASSERT_TRUE(pat.ok()) << c.input << ": " << pat.error().message;
    EXPECT_EQ(kind_of(*pat), c.kind) << c.input;
    if (const auto* alt = pat->node.get_if<PatOr>()) {
      EXPECT_EQ(alt->cases.size(), c.cases);
    }
    TokenStream printed;
    to_tokens(printed, *pat);
    EXPECT_EQ(host.dump(printed), host.dump(input)) << c.input;
  }
}

// What follows belongs to the caller: a parameter's `: type`, a branch's `= future`, the next `|`.
// In `0.. => x` the range has no upper end, and the `=>` must not be taken for the start of one.
TEST(Pattern, StopsWhereAParameterOrBranchGoesOn) {
  const testing_support::StopCase cases[] = {
      {"x: u8", "x"},        {"(a, b): (u8, u8)", "(a , b)"},
      {"a | b", "a"},        {"Some(v) = fut", "Some (v)"},
      {"mut x, y", "mut x"}, {"0.. => x", "0 .."},
  };
  testing_support::expect_stops(cases, read_pat);
}

class PatternRejectTest : public testing::TestWithParam<const char*> {};

TEST_P(PatternRejectTest, IsNotExactlyOnePattern) {
  Host host;
  EXPECT_FALSE(read_whole(host.stream(GetParam())).ok());
}

// Some of these begin with a valid pattern and fail because tokens remain, as `a | b` does after
// `a`. Others break a rule inside: `..` must come last in a struct pattern, a numbered field needs
// a `:` and a pattern, and `mut ref` is in the wrong order.
INSTANTIATE_TEST_SUITE_P(Inputs, PatternRejectTest,
                         testing::Values("", "a | b", "| a", "x y", "fn", "ref", "mut", "ref _",
                                         "mut ref x", "&", "(a b)", "[a;]", "S { .., x }",
                                         "S { 0 }", "S { x: }", "S { fn }", "1..=", "- x", "@",
                                         "x @", "m!", "box", "#[a] x", "x::", "(a,,)"));

// Alternatives are allowed inside the invisible group, though `read_pat` would stop at the same
// `|` outside one. The outer node stays a group, and the or pattern is found beneath it.
TEST(Pattern, AnInvisibleGroupReadsAsThePatternItHolds) {
  Host host;
  TokenStream input(
      {TokenTree::group(Delimiter::None, host.stream("Some(ref x) | None"), Span::call_site())});
  Result<Pat> pat = read_whole(host.adopt(input));
  ASSERT_TRUE(pat.ok()) << pat.error().message;
  ASSERT_EQ(kind_of(*pat), "group");
  EXPECT_EQ(kind_of(*pat->node.get_if<PatGroup>()->pat), "or");
}

std::string repeat(const char* piece, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += piece;
  return s;
}

// Every recursive form, 100,000 deep: an error, not a stack overflow.
TEST(Pattern, DeepNestingFailsWithoutOverflowing) {
  const size_t deep = 100000;
  // Groups, prefix operators and bindings recurse in different ways, so each has an input of its
  // own. The last one nests through alternatives inside parentheses.
  for (const std::string& input :
       {repeat("(", deep) + "x" + repeat(")", deep), repeat("[", deep) + repeat("]", deep),
        repeat("S(", deep) + repeat(")", deep), repeat("S { a: ", deep) + repeat("}", deep),
        repeat("&", deep) + "x", repeat("box ", deep) + "x", repeat("a @ ", deep) + "x",
        repeat("(a | ", deep) + "x" + repeat(")", deep)}) {
    // A new host for each input keeps its count of fetched groups separate from the others.
    Host host;
    EXPECT_FALSE(read_whole(host.stream(input)).ok()) << input.substr(0, 10);
    // An error alone would not show when reading stopped. This bound shows that the reader gave up
    // near its limit instead of opening all 100,000 groups first.
    EXPECT_LT(host.groups_fetched(), 2 * max_nesting) << input.substr(0, 10);
  }
}

TEST(Pattern, ReadsNestingWithinTheLimit) {
  Host host;
  const size_t depth = max_nesting / 2;
  // The comma before each closing parenthesis makes every level a one-element tuple. A depth of 2
  // gives `((ref x,),)`.
  TokenStream input = host.stream(repeat("(", depth) + "ref x" + repeat(",)", depth));
  Result<Pat> pat = read_whole(input);
  ASSERT_TRUE(pat.ok()) << pat.error().message;
  TokenStream printed;
  to_tokens(printed, *pat);
  EXPECT_EQ(to_text(printed), to_text(input));
}

// A node may take the place of its own parent: the sub-pattern moves up
// before the parent it lives in goes.
TEST(Pattern, ANodeCanReplaceItsParent) {
  Host host;
  Result<Pat> pat = read_whole(host.stream("&(ref a, [b, ..])"));
  ASSERT_TRUE(pat.ok()) << pat.error().message;
  // The right side lives inside the node being assigned to. The move must take the tuple out
  // before the reference pattern that owns it is destroyed, or it would read freed memory.
  pat->node = std::move(pat->node.get_if<PatReference>()->pat->node);
  TokenStream printed;
  to_tokens(printed, *pat);
  // The `&` is gone because its node was replaced; the tuple printed here is the one that stood
  // beneath it.
  EXPECT_EQ(to_text(printed), "(ref a , [b , ..])");
}

}  // namespace
}  // namespace vireo
