/*
 * Lexes short attribute texts and checks what the attribute readers make of them: style, meta
 * kind, positions and where the cursor stops. The tests that print go the other way, turning the
 * parsed attribute back into tokens and comparing them with the input. The host that lexed a text
 * also resolves its spans to line and column, so one host serves a whole test.
 */
#include "host/syntax/attribute.hpp"

#include <gtest/gtest.h>

#include "reader_cases.hpp"
#include "standalone/standalone_host.hpp"

namespace vireo {
namespace {

using standalone::to_text;
using namespace testing_support;

TEST(Attribute, OuterKeepsItsTreesAndMeta) {
  standalone::Host host;
  TokenStream input = host.stream("#[allow(unused)] fn");
  Cursor c = Cursor::over(input);
  Result<Attribute> attr = read_outer_attribute(c);
  ASSERT_TRUE(attr.ok()) << attr.error().message;
  EXPECT_EQ(attr->style, AttrStyle::Outer);
  EXPECT_FALSE(attr->bang);
  EXPECT_EQ(host.where(attr->pound.span), "1:1");
  EXPECT_EQ(host.where(attr->brackets.span), "1:2");
  EXPECT_EQ(attr->meta.kind, MetaKind::List);
  EXPECT_EQ(to_text(attr->meta.tokens), "allow (unused)");
  EXPECT_TRUE(c.peek_keyword("fn"));
  TokenStream printed;
  to_tokens(printed, *attr);
  // The dump includes spans, so the printed `#` and bracket group must match the first two input
  // trees in position as well as text.
  EXPECT_EQ(host.dump(printed), host.dump(TokenStream({input[0], input[1]})));
}

TEST(Attribute, InnerPrintsWithOrWithoutItsBang) {
  standalone::Host host;
  TokenStream input = host.stream("#![doc = \"x\"]");
  Cursor c = Cursor::over(input);
  Result<Attribute> attr = read_inner_attribute(c);
  ASSERT_TRUE(attr.ok()) << attr.error().message;
  EXPECT_EQ(attr->style, AttrStyle::Inner);
  // Stops the test here when there is no bang, since the next line dereferences it.
  ASSERT_TRUE(attr->bang);
  EXPECT_EQ(host.where(attr->bang->span), "1:2");
  EXPECT_EQ(attr->meta.kind, MetaKind::NameValue);

  TokenStream inner;
  to_tokens(inner, *attr);
  EXPECT_EQ(host.dump(inner), host.dump(input));

  // As outer: the `#` stays at its span but no longer joins a `!`.
  TokenStream outer;
  to_tokens_as_outer(outer, *attr);
  ASSERT_EQ(outer.size(), 2u);
  EXPECT_EQ(to_text(outer), "# [doc = \"x\"]");
  EXPECT_EQ(outer[0].spacing, Spacing::Alone);
  EXPECT_EQ(host.where(outer[0].span), "1:1");
  // The brackets keep column 3 because the dropped `!` stood at column 2; nothing is shifted to
  // close the gap.
  EXPECT_EQ(host.where(outer[1].span), "1:3");
}

TEST(Attribute, ReadsARunOfAttributes) {
  standalone::Host host;
  TokenStream input = host.stream("#![a] #![b = 1] #[c] fn");
  Cursor c = Cursor::over(input);
  Result<Vec<Attribute>> inner = read_inner_attributes(c);
  ASSERT_TRUE(inner.ok()) << inner.error().message;
  EXPECT_EQ(inner->size(), 2u);
  // Continues on the same cursor: the inner run must have stopped before `#[c]` without consuming
  // its `#`, or this read would fail.
  Result<Vec<Attribute>> outer = read_outer_attributes(c);
  ASSERT_TRUE(outer.ok()) << outer.error().message;
  ASSERT_EQ(outer->size(), 1u);
  EXPECT_EQ(to_text((*outer)[0].meta.tokens), "c");
  EXPECT_TRUE(c.peek_keyword("fn"));
}

TEST(Attribute, Peeks) {
  standalone::Host host;
  struct Case {
    const char* input;
    bool outer, inner;
  } cases[] = {{"#[a]", true, false},  {"#![a]", false, true},  {"#", false, false},
               {"#(a)", false, false}, {"#!(a)", false, false}, {"fn", false, false}};
  for (const Case& tc : cases) {
    TokenStream input = host.stream(tc.input);
    Cursor c = Cursor::over(input);
    EXPECT_EQ(peek_outer_attribute(c), tc.outer) << tc.input;
    EXPECT_EQ(peek_inner_attribute(c), tc.inner) << tc.input;
  }
}

// Where input runs out at the top level there is no token to point at, so the fault falls on the
// call site; inside brackets it falls on the bracket group, as in `#[]` at 1:2. Otherwise the
// offending token is named: in `#[a] # fn` that is `fn`, at column 8.
const FailCase kFailures[] = {
    {"#", "unexpected end of input, expected square brackets", "call_site"},
    {"#(a)", "expected square brackets", "1:2"},
    {"#[a] # fn", "expected square brackets", "1:8"},
    // The brackets hold exactly one meta item.
    {"#[a b]", "unexpected token", "1:5"},
    {"#[a, b]", "unexpected token", "1:4"},
    {"#[]", "unexpected end of input, expected identifier", "1:2"},
    {"#[a =]", "unexpected end of input, expected expression", "1:2"},
};

// A lone `#` is a fault here, not the end of the run, although peek_outer_attribute answers false
// for it.
TEST(Attribute, FaultsReportWhereReadingStopped) {
  expect_failures(kFailures, read_outer_attributes);
}

}  // namespace
}  // namespace vireo
