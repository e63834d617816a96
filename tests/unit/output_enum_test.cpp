/*
 * Expands `vireo_select_priv_declare_output_enum` through a standalone host and checks the two
 * declarations it writes: the `Out` enum and the `Mask` type. The input's first tree must be a
 * group, and the number of trees directly inside it sets the number of variants and the width of
 * the mask. The count tests pick parameters, variants and mask out of the result with `shape_of`,
 * which relies on fixed token positions. Two later tests compare the complete text, so a change in
 * the surrounding tokens shows up there.
 */
#include "src/select/output_enum.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden_dump.hpp"
#include "standalone/standalone_host.hpp"

namespace vireo::select {
namespace {

using standalone::Expanded;
using standalone::Host;
using standalone::to_text;

// The space after each underscore matters: without it, `___` would be lexed as one identifier and
// count as a single tree.
std::string underscores(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += "_ ";
  return s;
}

// What the declarations say about the branches: `Out<...>`'s parameters,
// the variants' text and the mask type. The shape around them is checked
// token by token below.
struct Shape {
  std::vector<std::string> params;
  std::string variants;
  std::string mask;
};

// Works by position. With three branches the parameters sit at 5, 7 and 9, the closing `>` at 10
// and the enum's body at 11. The bounds checks let a result that is too short come back as empty
// fields, so the test fails on a comparison rather than on a bad index.
Shape shape_of(const TokenStream& out) {
  Shape s;
  size_t i = 5;  // after `pub (super) enum Out <`
  for (; i < out.size() && !out[i].is_punct('>'); ++i) {
    // The commas between parameters are not identifiers and are passed over.
    if (out[i].is_ident()) s.params.emplace_back(out[i].text);
  }
  if (i + 1 < out.size()) s.variants = to_text(out[i + 1].stream());
  // The output ends in `= u8 ;`, so the mask type is the tree before the last, however many
  // variants come first.
  if (out.size() >= 2) s.mask = std::string(out[out.size() - 2].text);
  return s;
}

std::vector<std::string> names(size_t n) {
  std::vector<std::string> out;
  for (size_t i = 0; i < n; ++i) out.push_back("_" + std::to_string(i));
  return out;
}

// Builds the body as `to_text` prints it, without the braces. For two branches that is `_0 (_0) ,
// _1 (_1) , Disabled ,`, and for none just `Disabled ,`.
std::string variants_text(size_t n) {
  std::string out;
  for (const std::string& v : names(n)) out += v + " (" + v + ") , ";
  return out + "Disabled ,";
}

struct CountCase {
  std::string input;
  size_t branches;
  const char* mask;
};

class BranchCountTest : public testing::TestWithParam<CountCase> {};

TEST_P(BranchCountTest, DeclaresOneVariantPerTreeOfTheFirstGroup) {
  Host host;
  Expanded e = host.expand_function(vireo_select_priv_declare_output_enum, GetParam().input);
  ASSERT_FALSE(e.failed) << e.message;
  Shape s = shape_of(e.tokens);
  EXPECT_EQ(s.params, names(GetParam().branches));
  EXPECT_EQ(s.variants, variants_text(GetParam().branches));
  EXPECT_EQ(s.mask, GetParam().mask);
}

// The pairs 8 and 9, 16 and 17, 32 and 33 sit on either side of each change of mask width, with
// one bit per branch, and 64 is the largest count accepted. `(a => b)` counts four because `=>` is
// two punctuation trees. Tokens after the first group do not change the count.
INSTANTIATE_TEST_SUITE_P(Inputs, BranchCountTest,
                         testing::Values(CountCase{"()", 0, "u8"}, CountCase{"(_ _ _)", 3, "u8"},
                                         // The comma is a tree of its own; a nested group is one.
                                         CountCase{"(a, b)", 3, "u8"},
                                         CountCase{"((x y) z)", 2, "u8"},
                                         CountCase{"(a => b)", 4, "u8"},
                                         CountCase{"[_ _]", 2, "u8"}, CountCase{"{_ _}", 2, "u8"},
                                         CountCase{"(_ _) trailing tokens", 2, "u8"},
                                         CountCase{"(_ _) (_ _ _)", 2, "u8"},
                                         CountCase{"(" + underscores(8) + ")", 8, "u8"},
                                         CountCase{"(" + underscores(9) + ")", 9, "u16"},
                                         CountCase{"(" + underscores(16) + ")", 16, "u16"},
                                         CountCase{"(" + underscores(17) + ")", 17, "u32"},
                                         CountCase{"(" + underscores(32) + ")", 32, "u32"},
                                         CountCase{"(" + underscores(33) + ")", 33, "u64"},
                                         CountCase{"(" + underscores(64) + ")", 64, "u64"}));

TEST(OutputEnum, CountsTheTreesOfAnInvisibleGroup) {
  Host host;
  // A group without delimiters cannot be written as source text, so it is built by hand. It holds
  // two trees, `_` and the nested `(x y)`.
  TokenStream input({TokenTree::group(Delimiter::None, host.stream("_ (x y)"), Span::call_site())});
  Expanded e = host.expand_function(vireo_select_priv_declare_output_enum, input);
  ASSERT_FALSE(e.failed) << e.message;
  EXPECT_EQ(shape_of(e.tokens).params, names(2));
}

TEST(OutputEnum, OpensOnlyTheFirstGroup) {
  Host host;
  Expanded e =
      host.expand_function(vireo_select_priv_declare_output_enum, "((a) [b] {c} (d (e))) (f)");
  ASSERT_FALSE(e.failed) << e.message;
  // Counting needs the contents of the outer group alone. Opening a nested group, or the trailing
  // `(f)`, would raise this above one.
  EXPECT_EQ(host.groups_fetched(), 1u);
}

struct FailCase {
  std::string input;
  const char* message;
};

class OutputEnumFailureTest : public testing::TestWithParam<FailCase> {};

TEST_P(OutputEnumFailureTest, FailsTheExpansionWithItsMessage) {
  Host host;
  Expanded e = host.expand_function(vireo_select_priv_declare_output_enum, GetParam().input);
  EXPECT_TRUE(e.failed);
  EXPECT_EQ(e.message, GetParam().message);
  EXPECT_TRUE(e.tokens.empty());  // no compile_error in place of the declarations
}

// A group further on does not help when another token comes first, as in `x (_ _)`. 65 is the
// smallest count over the limit, and the 1000 case shows that brackets are held to it as well.
INSTANTIATE_TEST_SUITE_P(
    Inputs, OutputEnumFailureTest,
    testing::Values(FailCase{"", "unexpected macro input"},
                    FailCase{"_ _", "unexpected macro input"},
                    FailCase{"x (_ _)", "unexpected macro input"},
                    FailCase{"1 (_)", "unexpected macro input"},
                    FailCase{"; (_)", "unexpected macro input"},
                    FailCase{"(" + underscores(65) + ")", "up to 64 branches supported"},
                    FailCase{"[" + underscores(1000) + "]", "up to 64 branches supported"}));

TEST(OutputEnum, WritesBothDeclarationsAtTheCallSite) {
  Host host;
  Expanded e = host.expand_function(vireo_select_priv_declare_output_enum, "(_ _ _)");
  ASSERT_FALSE(e.failed) << e.message;
  EXPECT_EQ(to_text(e.tokens),
            "pub (super) enum Out < _0 , _1 , _2 > { _0 (_0) , _1 (_1) , _2 (_2) , Disabled , } "
            "pub (super) type Mask = u8 ;");
  // The text above says nothing about spans, so the stored dump is compared as well.
  testing_support::expect_dump("output_enum_call_site", host.dump(e.tokens));
}

TEST(OutputEnum, NoBranchesLeavesOnlyDisabled) {
  Host host;
  Expanded e = host.expand_function(vireo_select_priv_declare_output_enum, "()");
  ASSERT_FALSE(e.failed) << e.message;
  EXPECT_EQ(to_text(e.tokens),
            "pub (super) enum Out < > { Disabled , } pub (super) type Mask = u8 ;");
}

}  // namespace
}  // namespace vireo::select
