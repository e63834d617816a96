/*
 * Reads function items with read_item_fn and checks the parts it yields: attributes, visibility,
 * signature, and a body cut into statements. It then checks the way back, where body() writes the
 * statements in their braces and into_tokens assembles a whole item from the parts and the pieces
 * passed in. into_tokens consumes the item, so whatever a test still needs from it has to be taken
 * out first. Malformed items and a very deep body close the file.
 */
#include "src/entry/item_fn.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "golden_dump.hpp"
#include "reader_cases.hpp"
#include "standalone/standalone_host.hpp"

namespace vireo::entry {
namespace {

using standalone::lex_plain;
using standalone::to_text;
using namespace testing_support;

// Copies the statement's trees into a stream of their own, because to_text and append work on
// streams.
TokenStream trees_of(Stmt stmt) { return TokenStream(Vec<TokenTree>(stmt.begin(), stmt.end())); }

std::vector<std::string> texts(const Vec<Stmt>& stmts) {
  std::vector<std::string> out;
  for (Stmt s : stmts) out.push_back(to_text(trees_of(s)));
  return out;
}

// `body` includes its braces; `stmts` holds the expected statements as to_text prints them, with
// their closing `;`.
struct SplitCase {
  const char* body;
  std::vector<std::string> stmts;
};

class StatementSplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(StatementSplitTest, CutsAtTopLevelSemicolons) {
  standalone::Host host;
  TokenStream item = host.stream(std::string("fn f() ") + GetParam().body);
  Result<ItemFn> f = read_all(item, read_item_fn);
  ASSERT_TRUE(f.ok()) << f.error().message;
  EXPECT_EQ(texts(f->stmts), GetParam().stmts);
}

// Only a `;` directly in the body ends a statement. A `}` ends nothing, so `if c { x; } y` stays
// one statement, and the `;` inside a closure, array or argument list stays hidden in its group.
// What follows the last `;` becomes a final statement without one, and a lone `;` is a statement
// too.
INSTANTIATE_TEST_SUITE_P(
    Bodies, StatementSplitTest,
    testing::Values(SplitCase{"{}", {}}, SplitCase{"{ ; }", {";"}},
                    SplitCase{"{ a;; }", {"a ;", ";"}}, SplitCase{"{ a; b }", {"a ;", "b"}},
                    SplitCase{"{ let v = 1; v }", {"let v = 1 ;", "v"}},
                    SplitCase{"{ if c { x; } y }", {"if c { x ; } y"}},
                    SplitCase{"{ let f = |x| { x; }; f(1) }", {"let f = | x | { x ; } ;", "f (1)"}},
                    SplitCase{"{ g([1; 2], (a; b)); }", {"g ([1 ; 2] , (a ; b)) ;"}},
                    SplitCase{"{ fn inner() {} struct S; x }", {"fn inner () {} struct S ;", "x"}},
                    // An inner attribute after a statement is part of the statements.
                    SplitCase{"{ a; #![b] c }", {"a ;", "#! [b] c"}}));

// In `a;;` the first `;` is lexed as joint to the second, but the cut makes it the last tree of
// its statement, with nothing behind it to join. The spans must still tell the two apart, at
// columns 11 and 12.
TEST(ItemFn, SemicolonIsRemadeAloneAtItsSpan) {
  standalone::Host host;
  TokenStream item = host.stream("fn f() { a;; }");
  Result<ItemFn> f = read_all(item, read_item_fn);
  ASSERT_TRUE(f.ok()) << f.error().message;
  ASSERT_EQ(f->stmts.size(), 2u);
  const TokenTree& semi = f->stmts[0].back();
  EXPECT_TRUE(semi.is_punct(';'));
  EXPECT_EQ(semi.spacing, Spacing::Alone);  // read joint to the next `;`
  EXPECT_EQ(host.where(semi.span), "1:11");
  EXPECT_EQ(host.where(f->stmts[1][0].span), "1:12");
}

// Invisible groups come only from other macros' output, so they are built
// here by hand.
TokenStream invisible(const char* text) {
  return TokenStream({TokenTree::group(Delimiter::None, lex_plain(text), Span::call_site())});
}

TEST(ItemFn, InvisibleGroupOpeningWithSemicolonEndsTheStatement) {
  struct Case {
    TokenStream body;
    std::vector<size_t> sizes;  // trees per statement
  };
  // A group whose first tree is `;` is opened: that `;` closes `a`, and the rest of the group is
  // cut as if it stood in the body, so `c` and `d` from either side of its edge share a statement.
  // A group that starts otherwise counts as one tree, whatever `;` it holds, which gives `a`, the
  // group and `;` as a statement of 3.
  TokenStream opens = lex_plain("a");
  opens.append(invisible("; b ; c"));
  opens.append(lex_plain("d"));
  TokenStream whole = lex_plain("a");
  whole.append(invisible("b ; c"));
  whole.append(lex_plain("; d"));
  // a <; b ; c> d   gives  `a ;`, `b ;`, `c d`;  a <b ; c> ; d  keeps the group whole.
  Case cases[] = {{opens, {2, 2, 2}}, {whole, {3, 1}}};
  for (Case& tc : cases) {
    TokenStream item = lex_plain("fn f()");
    item.push(TokenTree::group(Delimiter::Brace, tc.body, Span::call_site()));
    Result<ItemFn> f = read_all(item, read_item_fn);
    ASSERT_TRUE(f.ok()) << f.error().message;
    std::vector<size_t> sizes;
    for (Stmt s : f->stmts) sizes.push_back(s.size());
    EXPECT_EQ(sizes, tc.sizes);
  }
}

TEST(ItemFn, ReadsItsParts) {
  standalone::Host host;
  TokenStream item = host.stream("pub(crate) async fn f(x: u8) -> u8 { x }");
  Result<ItemFn> f = read_all(item, read_item_fn);
  ASSERT_TRUE(f.ok()) << f.error().message;
  EXPECT_EQ(f->vis.kind, VisKind::Crate);
  EXPECT_TRUE(f->sig.async_token);
  EXPECT_EQ(f->sig.params.size(), 1u);
  ASSERT_TRUE(f->sig.output);
  EXPECT_EQ(texts(f->stmts), std::vector<std::string>{"x"});
  EXPECT_EQ(host.where(f->brace_token.open), "1:36");
}

// The pointers must lead into the item's own attribute lists, so they hold only as long as the
// item is neither moved nor its lists changed.
TEST(ItemFn, AttrsGivesOuterThenInnerWithoutCopying) {
  standalone::Host host;
  TokenStream item = host.stream("#[a] #[b] fn f() { #![c] d; }");
  Result<ItemFn> f = read_all(item, read_item_fn);
  ASSERT_TRUE(f.ok()) << f.error().message;
  Vec<const Attribute*> attrs = f->attrs();
  ASSERT_EQ(attrs.size(), 3u);
  EXPECT_EQ(attrs[0], &f->outer_attrs[0]);
  EXPECT_EQ(attrs[1], &f->outer_attrs[1]);
  EXPECT_EQ(attrs[2], &f->inner_attrs[0]);
  EXPECT_EQ(attrs[2]->style, AttrStyle::Inner);
  EXPECT_EQ(texts(f->stmts), std::vector<std::string>{"d ;"});
}

// The lexer turns doc comments into `doc = "..."` attributes. The inner one must be taken off the
// front of the body, or it would show up in the first statement.
TEST(ItemFn, DocCommentsAreAttributes) {
  standalone::Host host;
  TokenStream item = host.stream("/// outer\nfn f() {\n//! inner\nx }");
  Result<ItemFn> f = read_all(item, read_item_fn);
  ASSERT_TRUE(f.ok()) << f.error().message;
  ASSERT_EQ(f->outer_attrs.size(), 1u);
  ASSERT_EQ(f->inner_attrs.size(), 1u);
  for (const Attribute* a : f->attrs()) {
    EXPECT_EQ(a->meta.kind, MetaKind::NameValue);
    EXPECT_EQ(a->meta.path.single_ident()->text, "doc");
  }
  EXPECT_EQ(texts(f->stmts), std::vector<std::string>{"x"});
}

// The inner attribute `#![a]` is not part of what body() writes; just the statements come back, in
// a group at the span of the original braces.
TEST(ItemFn, BodyWritesTheStatementsAtTheBraceSpan) {
  standalone::Host host;
  TokenStream item = host.stream("fn f() { #![a] x; y }");
  Result<ItemFn> f = read_all(item, read_item_fn);
  ASSERT_TRUE(f.ok()) << f.error().message;
  TokenStream out;
  to_tokens(out, f->body());
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out[0].is_group(Delimiter::Brace));
  EXPECT_EQ(host.where(out[0].span), "1:8");
  EXPECT_EQ(to_text(out), "{ x ; y }");
}

TEST(ItemFn, UnchangedRoundTrip) {
  standalone::Host host;
  TokenStream item = host.stream(
      "#[inline] pub async fn f<T>(x: T) -> T where T: Copy {\n"
      "#![allow(unused)] let y = x;; y }");
  Result<ItemFn> f = read_all(item, read_item_fn);
  ASSERT_TRUE(f.ok()) << f.error().message;
  // The statements are gathered before the move below, since into_tokens takes the item apart.
  TokenStream body;
  for (Stmt s : f->stmts) body.append(trees_of(s));
  TokenStream out = std::move(*f).into_tokens({}, body, {});
  testing_support::expect_dump("item_fn_round_trip", host.dump(out));
}

// The inner `#![b]` comes out as an outer `#[b]`, after the item's own outer attributes and before
// the added ones. The second argument replaces the old statements, and the third lands behind it
// inside the same braces. A changed name is picked up from the signature.
TEST(ItemFn, IntoTokensPlacesEachPiece) {
  standalone::Host host;
  TokenStream item = host.stream("#[a] pub fn f() { #![b] old; }");
  Result<ItemFn> f = read_all(item, read_item_fn);
  ASSERT_TRUE(f.ok()) << f.error().message;
  f->sig.ident = TokenTree::ident("g", Span::call_site());
  TokenStream out =
      std::move(*f).into_tokens(lex_plain("#[gen]"), lex_plain("new ;"), lex_plain("{ last }"));
  EXPECT_EQ(to_text(out), "# [a] # [b] # [gen] pub fn g () { new ; { last } }");
}

// Each error points at one token: its start is its end.
const FailCase kFailures[] = {
    {"fn f();", "expected curly braces", "1:7", "1:7"},
    {"fn f() -> u8 [x]", "expected curly braces", "1:14", "1:14"},
    {"fn f()", "unexpected end of input, expected curly braces", "call_site", "call_site"},
    {"fn f() {} x", "unexpected token", "1:11", "1:11"},
    {"fn f() {} {}", "unexpected token", "1:11", "1:11"},
    {"struct S;", "expected `fn`", "1:1", "1:1"},
    {"#[a] #b fn f() {}", "expected square brackets", "1:7", "1:7"},
    {"fn f() { #!x }", "expected square brackets", "1:12", "1:12"},
    {"pub(in) fn f() {}", "unexpected end of input, expected identifier", "1:4", "1:4"},
};

// Input that runs out at the top level has no token to point at and reports the call site, while
// running out inside a group points at that group, as `pub(in)` does at column 4.
TEST(ItemFn, FaultsReportWhereReadingStopped) { expect_failures(kFailures, read_item_fn); }

// The body's nested groups are never opened: the read costs the same
// whatever they hold.
TEST(ItemFn, DeepBodyIsNotOpened) {
  std::string source = "fn f() { a; ";
  for (int i = 0; i < 100000; ++i) source += "(";
  for (int i = 0; i < 100000; ++i) source += ")";
  source += "; }";
  standalone::Host host;
  TokenStream item = host.stream(source);
  // Counted after lexing, so that the difference covers the read alone.
  size_t before = host.groups_fetched();
  Result<ItemFn> f = read_all(item, read_item_fn);
  ASSERT_TRUE(f.ok()) << f.error().message;
  EXPECT_EQ(host.groups_fetched() - before, 2u);  // the parameters and the body
  // The two are `a ;` and the deep group with its `;`, the group being a single tree.
  EXPECT_EQ(f->stmts.size(), 2u);
}

}  // namespace
}  // namespace vireo::entry
