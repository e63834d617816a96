/*
 * Runs the pattern-cleaning entry through the standalone host and checks that `ref` and `mut`
 * binding markers go while the remaining tokens stay as they were. Two kinds of check work
 * together: printed text shows what was removed, and host handles show which trees came back
 * untouched rather than rebuilt. Input that is not exactly one pattern, or that nests too deep,
 * must come back as it went in.
 */
#include "src/select/clean_pattern.hpp"

#include <gtest/gtest.h>

#include <string>

#include "golden_dump.hpp"
#include "standalone/standalone_host.hpp"

namespace vireo::select {
namespace {

using standalone::Expanded;
using standalone::Host;
using standalone::to_text;

// Failure is left for the caller to check. Input and output tokens refer to this host's handles
// and spans, so the same host must be used to dump or compare them.
Expanded clean(Host& host, const TokenStream& input) {
  return host.expand_function(vireo_select_priv_clean_pattern, input);
}

// Whether `out` is `in` tree for tree: the host's own tokens at their spans.
void expect_same_trees(const TokenStream& out, const TokenStream& in, const std::string& what) {
  // A size mismatch ends only this helper, before the loop could index past the shorter stream;
  // the calling test goes on.
  ASSERT_EQ(out.size(), in.size()) << what;
  for (size_t i = 0; i < in.size(); ++i) {
    // Needed beside the equality below: two trees the core made would both carry no_host and so
    // compare equal.
    EXPECT_NE(out[i].host, no_host) << what << " tree " << i;
    EXPECT_EQ(out[i].host, in[i].host) << what << " tree " << i;
    EXPECT_EQ(out[i].span, in[i].span) << what << " tree " << i;
  }
}

// `after` is written in to_text's spacing, not as source: `Some(v)` prints as `Some (v)` and
// `1..=9` as `1 ..= 9`.
struct CleanCase {
  const char* before;
  const char* after;
};

class CleanPatternTest : public testing::TestWithParam<CleanCase> {};

TEST_P(CleanPatternTest, DropsTheBindingModifiers) {
  Host host;
  Expanded e = clean(host, host.stream(GetParam().before));
  ASSERT_FALSE(e.failed) << e.message;
  EXPECT_EQ(to_text(e.tokens), GetParam().after);
}

// Cleaning what was cleaned changes nothing, spans included.
TEST_P(CleanPatternTest, CleaningTwiceIsCleaningOnce) {
  Host host;
  Expanded once = clean(host, host.stream(GetParam().before));
  // The first answer goes back in through the same host, which knows its handles and spans.
  Expanded twice = clean(host, once.tokens);
  ASSERT_FALSE(twice.failed) << twice.message;
  EXPECT_EQ(host.dump(twice.tokens), host.dump(once.tokens));
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, CleanPatternTest,
    testing::Values(CleanCase{"x", "x"}, CleanCase{"_", "_"}, CleanCase{"ref x", "x"},
                    CleanCase{"mut x", "x"}, CleanCase{"ref mut x", "x"},
                    CleanCase{"ref mut x @ Some(ref y)", "x @ Some (y)"},
                    CleanCase{"&mut (ref a, b)", "& (a , b)"}, CleanCase{"&mut x", "& x"},
                    CleanCase{"&&mut x", "&& x"}, CleanCase{"&(ref a, ref b)", "& (a , b)"},
                    CleanCase{"(ref a, mut b)", "(a , b)"}, CleanCase{"(ref a,)", "(a ,)"},
                    CleanCase{"Some(ref mut v)", "Some (v)"},
                    CleanCase{"Point { x: ref a, ref y, .. }", "Point { x : a , y , .. }"},
                    CleanCase{"Point { ref x }", "Point { x }"},
                    CleanCase{"Point { x: ref mut y }", "Point { x : y }"},
                    CleanCase{"S { 0: ref a, b: [mut c, ..] }", "S { 0 : a , b : [c , ..] }"},
                    CleanCase{"[ref first, mut rest @ ..]", "[first , rest @ ..]"},
                    CleanCase{"Some(Ok(ref v) | Err(ref v))", "Some (Ok (v) | Err (v))"},
                    CleanCase{"Some(ref x | ref x)", "Some (x | x)"},
                    CleanCase{"(Some(ref a), [ref b], (c, mut d))", "(Some (a) , [b] , (c , d))"},
                    // Parentheses, `box` and macros keep their markers.
                    CleanCase{"(ref x)", "(ref x)"}, CleanCase{"x @ (ref y)", "x @ (ref y)"},
                    CleanCase{"box ref x", "box ref x"},
                    CleanCase{"S { box ref x }", "S { box ref x }"},
                    CleanCase{"m!(ref x)", "m ! (ref x)"}, CleanCase{"1..=9", "1 ..= 9"}));

class UnchangedInputTest : public testing::TestWithParam<const char*> {};

// Not exactly one pattern, or nothing to clean: the very input comes back.
TEST_P(UnchangedInputTest, ComesBackAsTheHostsOwnTrees) {
  Host host;
  TokenStream input = host.stream(GetParam());
  Expanded e = clean(host, input);
  ASSERT_FALSE(e.failed) << e.message;
  // This compares top-level trees only; the dump that follows also covers what lies inside the
  // groups. For the empty input the loop runs zero times and the size check does the work.
  expect_same_trees(e.tokens, input, GetParam());
  EXPECT_EQ(host.dump(e.tokens), host.dump(input));
}

INSTANTIATE_TEST_SUITE_P(Inputs, UnchangedInputTest,
                         testing::Values(
                             // Not one pattern: the markers stay.
                             "", "Some(ref x) | None", "| ref x", "ref x y", "ref x,", "fn",
                             "(ref a b)", "S { .., ref x }", "#[a] ref x",
                             // Nothing to clean: no group is rebuilt.
                             "x", "(a, (b, [c, ..]))", "Point { x, y: Some(z), .. }", "&(a, b)",
                             "E::V(1..=9, _)", "(ref x)", "m!(ref x)", "const { ref_x() }"));

TEST(CleanPattern, CleanedTokensKeepTheirSpans) {
  Host host;
  TokenStream input = host.stream("Point { x: ref mut y }");
  Expanded e = clean(host, input);
  ASSERT_FALSE(e.failed) << e.message;
  testing_support::expect_dump("clean_pattern_spans", host.dump(e.tokens));
  // `Point` was not touched, so it goes back under its own handle even though the group after it
  // is rebuilt.
  EXPECT_EQ(e.tokens[0].host, input[0].host);
  EXPECT_EQ(e.tokens[1].host, no_host);  // rebuilt: it lost two markers
}

TEST(CleanPattern, OnlyGroupsThatLostAMarkerAreRebuilt) {
  Host host;
  TokenStream input = host.stream("(ref a, (b, c), [d])");
  Expanded e = clean(host, input);
  ASSERT_FALSE(e.failed) << e.message;
  ASSERT_EQ(e.tokens.size(), 1u);
  EXPECT_EQ(e.tokens[0].host, no_host);
  // The indices differ by one because the outer group lost its `ref`: `(b, c)` moves from 3 to 2
  // and `[d]` from 5 to 4. Both must still be the host's own groups, though their parent was made
  // anew.
  expect_same_trees(TokenStream({e.tokens[0].stream()[2], e.tokens[0].stream()[4]}),
                    TokenStream({input[0].stream()[3], input[0].stream()[5]}), "inner groups");
}

// A macro's `$p:pat` comes in an invisible group, which is cleaned through.
TEST(CleanPattern, CleansThroughAnInvisibleGroup) {
  Host host;
  // The same tokens at the top level are not one pattern and would stay as they are; inside the
  // invisible group the alternatives are cleaned.
  TokenStream marked = host.adopt(TokenStream(
      {TokenTree::group(Delimiter::None, host.stream("Some(ref x) | None"), Span::call_site())}));
  Expanded e = clean(host, marked);
  ASSERT_FALSE(e.failed) << e.message;
  ASSERT_EQ(e.tokens.size(), 1u);
  EXPECT_TRUE(e.tokens[0].is_group(Delimiter::None));
  EXPECT_EQ(to_text(e.tokens[0].stream()), "Some (x) | None");

  // Adopting gives the made group a handle of the host, without which expect_same_trees could not
  // tell that it came back untouched.
  TokenStream plain = host.adopt(
      TokenStream({TokenTree::group(Delimiter::None, host.stream("Some(x)"), Span::call_site())}));
  expect_same_trees(clean(host, plain).tokens, plain, "unmarked invisible group");
}

std::string repeat(const char* piece, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += piece;
  return s;
}

TEST(CleanPattern, DeepNestingComesBackUnchanged) {
  const size_t deep = 100000;
  // The three shapes nest as tuples, as tuple-struct patterns and as a run of `&` that has no
  // groups at all. Each ends in a marker that would be dropped at a shallow depth, so getting the
  // input back shows that cleaning was given up as a whole, not done in part.
  for (const std::string& text :
       {repeat("(", deep) + "ref x" + repeat(",)", deep),
        repeat("Some(", deep) + "ref x" + repeat(")", deep), repeat("&", deep) + "mut x"}) {
    // A fresh host for each text starts the count of fetched groups anew.
    Host host;
    TokenStream input = host.stream(text);
    Expanded e = clean(host, input);
    ASSERT_FALSE(e.failed) << e.message;
    expect_same_trees(e.tokens, input, text.substr(0, 10));
    // Bounds the work by the nesting limit instead of the input's depth: the core must stop
    // opening groups long before the 100000th level.
    EXPECT_LT(host.groups_fetched(), 2 * max_nesting);
  }
}

}  // namespace
}  // namespace vireo::select
