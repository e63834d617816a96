// Items and arguments as `macro_rules!` forwards them: fragments inside
// invisible groups (written ⟦ ⟧ here), read as if their tokens stood there
// and printed back with the group.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "entry_expansion.hpp"
#include "host/boundary/abi.h"
#include "invisible_groups.hpp"
#include "src/entry/item_fn.hpp"
#include "src/entry/test_attribute.hpp"
#include "standalone/standalone_host.hpp"

namespace vireo::entry {
namespace {

using standalone::to_text;
using testing_support::with_invisible_groups;

// Attributes, visibility and signature print back as the very trees read,
// the groups included.
TEST(InvisibleGroups, ItemPartsReadThroughAndPrintBack) {
  // Each source ends in an empty body `{}`, which the comparison below relies on. The groups stand
  // for whole parts, for single bounds or values, for nothing at all (`⟦⟧` as a visibility) and
  // for a group in a group (`⟦⟦u8⟧⟧`).
  const char* sources[] = {
      "#[⟦inline⟧] #[⟦doc = \"d\"⟧] #[⟦allow⟧(unused)] async fn f() {}",
      "#[unsafe(no_mangle)] #[unsafe(export_name = \"x\")] #[⟦unsafe(used)⟧] fn f() {}",
      "⟦pub⟧ async fn f() {}",
      "⟦pub(crate)⟧ async fn f() {}",
      "⟦⟧ async fn f() {}",
      "async extern ⟦\"C\"⟧ fn f() {}",
      "fn f<T: ⟦Clone⟧ + Send, const N: usize = ⟦3⟧>() where T: ⟦Copy⟧ {}",
      "fn f() -> impl ⟦Clone⟧ + ⟦Send⟧ {}",
      "fn f(x: ⟦Vec<u8>⟧, y: &⟦dyn A + B⟧, z: ⟦⟦u8⟧⟧) -> ⟦u8⟧ {}",
      "fn f(x: [u8; ⟦N + 1⟧], y: A<⟦N + 1⟧, ⟦u8⟧, Item = ⟦u8⟧>) {}",
  };
  for (const char* source : sources) {
    standalone::Host host;
    TokenStream item = with_invisible_groups(host, source);
    Result<ItemFn> f = read_all(item, read_item_fn);
    ASSERT_TRUE(f.ok()) << source << ": " << f.error().message << " at "
                        << host.where(f.error().start);
    TokenStream printed;
    // The parts are written in source order, because the result is compared tree by tree.
    for (const Attribute& a : f->outer_attrs) to_tokens(printed, a);
    to_tokens(printed, f->vis);
    to_tokens(printed, f->sig);
    // The last tree, the body, is left out since none of the three printed parts holds it. The
    // dump gives delimiters and positions as well as text, so a lost group or a token moved to
    // another span would show.
    EXPECT_EQ(host.dump(printed), host.dump(TokenStream({item.begin(), item.end() - 1}))) << source;
  }
}

TEST(InvisibleGroups, WhatIsReadInsideCounts) {
  standalone::Host host;
  // The visibility must be found by looking into the group: `⟦pub(crate)⟧` is Crate, and the empty
  // group below is the same as writing no visibility.
  Result<ItemFn> pub =
      read_all(with_invisible_groups(host, "⟦pub(crate)⟧ fn f() {}"), read_item_fn);
  ASSERT_TRUE(pub.ok()) << pub.error().message;
  EXPECT_EQ(pub->vis.kind, VisKind::Crate);
  Result<ItemFn> empty = read_all(with_invisible_groups(host, "⟦⟧ fn f() {}"), read_item_fn);
  ASSERT_TRUE(empty.ok()) << empty.error().message;
  EXPECT_EQ(empty->vis.kind, VisKind::Inherited);
  Result<ItemFn> doc =
      read_all(with_invisible_groups(host, "#[⟦doc = \"d\"⟧] fn f() {}"), read_item_fn);
  ASSERT_TRUE(doc.ok()) << doc.error().message;
  EXPECT_EQ(doc->outer_attrs[0].meta.kind, MetaKind::NameValue);
  // Columns count the brackets: `#` is 1, `[` is 2, `⟦` is 3, so `doc` is at 4. The span is the
  // inner token's, not the group's.
  EXPECT_EQ(host.where(doc->outer_attrs[0].meta.path.single_ident()->span), "1:4");
}

// `#[unsafe(test)]` is no test marker; a forwarded `#[$m]` holding `test` is.
TEST(InvisibleGroups, TestMarkerSeenThroughGroupsButNotInsideUnsafe) {
  struct Case {
    const char* source;
    bool marker;
  } cases[] = {{"#[⟦test⟧] fn f() {}", true},
               {"#[⟦core::prelude::v1::test⟧] fn f() {}", true},
               {"#[unsafe(test)] fn f() {}", false},
               {"#[⟦unsafe(test)⟧] fn f() {}", false}};
  for (const Case& tc : cases) {
    standalone::Host host;
    Result<ItemFn> f = read_all(with_invisible_groups(host, tc.source), read_item_fn);
    ASSERT_TRUE(f.ok()) << tc.source << ": " << f.error().message;
    // All four sources read without error; they differ just in whether the attribute counts as a
    // test marker. The group is looked through, `unsafe(...)` is not.
    EXPECT_EQ(is_test_attribute(f->outer_attrs[0]), tc.marker) << tc.source;
  }
}

// ⟦{ a; b }⟧ of `$body:block`: its braces are the body's; the group itself
// does not come back.
TEST(InvisibleGroups, BodyInsideAGroup) {
  struct Case {
    const char* source;
    const char* braces;
  } cases[] = {{"fn f() ⟦{ #![a] x; y }⟧", "1:9"},
               {"fn f() ⟦⟦{ #![a] x; y }⟧⟧", "1:10"},
               // The where clause ends before the group, after its `,` or
               // with no predicate at all.
               {"fn f() -> u8 where u8: Copy, ⟦{ #![a] x; y }⟧", "1:31"},
               {"fn f() -> u8 where ⟦{ #![a] x; y }⟧", "1:21"}};
  for (const auto& [source, braces] : cases) {
    standalone::Host host;
    TokenStream item = with_invisible_groups(host, source);
    Result<ItemFn> f = read_all(item, read_item_fn);
    ASSERT_TRUE(f.ok()) << source << ": " << f.error().message;
    ASSERT_EQ(f->inner_attrs.size(), 1u) << source;
    std::vector<std::string> stmts;
    for (Stmt s : f->stmts) stmts.push_back(to_text(TokenStream({s.begin(), s.end()})));
    EXPECT_EQ(stmts, (std::vector<std::string>{"x ;", "y"})) << source;
    EXPECT_EQ(host.where(f->brace_token.whole), braces) << source;
    TokenStream out = std::move(*f).into_tokens({}, {}, {});
    EXPECT_TRUE(out.back().is_group(Delimiter::Brace)) << source;
  }
}

// Used for item errors and for argument errors alike; `where` is compared with the start of the
// error.
struct FailCase {
  const char* input;
  const char* message;
  const char* where;
};

// An error inside a group points at the token inside, as it would without
// the group.
TEST(InvisibleGroups, ErrorsPointInsideTheGroup) {
  // Input that runs out inside a group is reported at the group: `fn f() ⟦⟧` gives 1:8, where the
  // same fault at the top level would have no position.
  FailCase cases[] = {
      {"#[⟦a b⟧] fn f() {}", "unexpected token", "1:6"},
      {"#[unsafe(a b)] fn f() {}", "unexpected token", "1:12"},
      {"#[⟦unsafe(a) b⟧] fn f() {}", "unexpected token", "1:14"},
      {"⟦pub x⟧ fn f() {}", "unexpected token", "1:6"},
      {"extern ⟦\"C\" x⟧ fn f() {}", "unexpected token", "1:13"},
      {"fn f(x: ⟦u8 u8⟧) {}", "unexpected token", "1:13"},
      {"fn f<T: ⟦Clone Copy⟧>() {}", "unexpected token", "1:16"},
      {"fn f() -> ⟦u8 u8⟧ {}", "unexpected token", "1:15"},
      {"fn f() ⟦x⟧", "expected curly braces", "1:9"},
      {"fn f() ⟦{} x⟧", "unexpected token", "1:12"},
      {"fn f() ⟦⟧", "unexpected end of input, expected curly braces", "1:8"},
      // Not a visibility: the signature reader meets the group.
      {"⟦x⟧ fn f() {}", "expected `fn`", "1:1"},
  };
  for (const FailCase& tc : cases) {
    standalone::Host host;
    Result<ItemFn> f = read_all(with_invisible_groups(host, tc.input), read_item_fn);
    ASSERT_FALSE(f.ok()) << tc.input;
    EXPECT_EQ(f.error().message, tc.message) << tc.input;
    EXPECT_EQ(host.where(f.error().start), tc.where) << tc.input;
  }
}

// The body is empty because these tests look at the arguments; the expected runtime text refers to
// it just as `body`.
constexpr const char* main_fn = "async fn main() {}";

// `flavor = $f` and the like: the group holding one literal is that literal.
TEST(InvisibleGroups, ArgumentValuesReadThrough) {
  // `entry` is the attribute to expand and `runtime` the text expected in its runtime block. A
  // value is not always copied as written: `2` comes out as `2usize`, and `"ignore"` as a path to
  // `Ignore`. `crate = "rt"` has to replace the root of both paths, the builder's and the panic
  // setting's. In the last case the group holds a whole `key = value` argument.
  struct Case {
    VireoAttributeEntry entry;
    const char* args;
    const char* runtime;
  } cases[] = {
      {vireo_main, "flavor = ⟦\"multi_thread\"⟧, worker_threads = ⟦2⟧",
       "return vireo :: runtime :: Builder :: new_multi_thread () . worker_threads (2usize) . "
       "enable_all () . build () . expect (\"Failed building the Runtime\") . block_on (body) ;"},
      {vireo_test, "start_paused = ⟦true⟧, unhandled_panic = ⟦⟦\"ignore\"⟧⟧, crate = ⟦\"rt\"⟧",
       "return rt :: runtime :: Builder :: new_current_thread () . start_paused (true) . "
       "unhandled_panic (rt :: runtime :: UnhandledPanic :: Ignore) . enable_all () . build () . "
       "expect (\"Failed building the Runtime\") . block_on (body) ;"},
      {vireo_main_rt, "⟦flavor = \"current_thread\"⟧",
       "return vireo :: runtime :: Builder :: new_current_thread () . enable_all () . build () . "
       "expect (\"Failed building the Runtime\") . block_on (body) ;"},
  };
  for (const Case& tc : cases) {
    standalone::Host host;
    TokenStream args = with_invisible_groups(host, tc.args, "a");
    standalone::Expanded out = host.expand_attribute(tc.entry, args, host.stream(main_fn));
    ASSERT_FALSE(out.failed) << out.message;
    testing::TakenApart parts = testing::take_apart(host, out.tokens);
    // Reading errors[0] is fine although the list should be empty: gtest evaluates the streamed
    // message just when the check fails, and then there is an error to show.
    EXPECT_TRUE(parts.errors.empty()) << tc.args << ": " << parts.errors[0].message;
    EXPECT_EQ(testing::runtime_text(parts.function), tc.runtime) << tc.args;
  }
}

// Genuinely wrong values keep their messages, at the literal inside the
// group; a group of more than one token is no literal, at the group.
TEST(InvisibleGroups, ArgumentErrorsInsideTheGroup) {
  // Where the error points depends on what the group holds. `⟦4 + 1⟧` is no literal, so the group
  // at column 10 is blamed. `⟦-1⟧` is two tokens but is still taken as a number, so its error is
  // about the digits and starts at the minus, column 19, one past the group. For `⟦foo = 1⟧` the
  // unknown key is reported at the group, column 1, not at `foo`.
  FailCase cases[] = {
      {"flavor = ⟦4 + 1⟧", "Must be a literal", "a1:10"},
      // No expression at all: the expression reader's error, inside.
      {"flavor = ⟦\"a\" \"b\"⟧", "unexpected token", "a1:15"},
      {"flavor = ⟦\"bogus\"⟧",
       "No such runtime flavor `bogus`. The runtime flavors are `current_thread`, `local`, and "
       "`multi_thread`.",
       "a1:11"},
      {"worker_threads = ⟦\"4\"⟧", "Failed to parse value of `worker_threads` as integer.",
       "a1:19"},
      {"worker_threads = ⟦-1⟧",
       "Failed to parse value of `worker_threads` as integer: invalid digit found in string",
       "a1:19"},
      {"start_paused = ⟦1⟧", "Failed to parse value of `start_paused` as bool.", "a1:17"},
      {"⟦foo = 1⟧",
       "Unknown attribute foo is specified; expected one of: `flavor`, "
       "`worker_threads`, `start_paused`, `crate`, `unhandled_panic`",
       "a1:1"},
  };
  for (const FailCase& tc : cases) {
    standalone::Host host;
    // The origin "a" puts an `a` before positions in the arguments, so an error that pointed into
    // the function instead would not match.
    TokenStream args = with_invisible_groups(host, tc.input, "a");
    standalone::Expanded out = host.expand_attribute(vireo_main, args, host.stream(main_fn));
    // A wrong argument does not make the expansion itself fail: the complaint arrives as a compile
    // error among the output tokens.
    ASSERT_FALSE(out.failed) << out.message;
    testing::TakenApart parts = testing::take_apart(host, out.tokens);
    ASSERT_EQ(parts.errors.size(), 1u) << tc.input;
    EXPECT_EQ(parts.errors[0].message, tc.message) << tc.input;
    EXPECT_EQ(parts.errors[0].start, tc.where) << tc.input;
  }
}

// A string whose escapes are no text: the reader's own message at the
// literal, and the function is still there. The lexer refuses such text,
// so the literal is put in by hand at the span of one that lexes.
TEST(InvisibleGroups, UndecodableStringsGetTheReadersMessage) {
  // `literal` is the raw source text of the string, quotes and escapes included, hence the raw C++
  // strings.
  struct Case {
    const char* key;
    const char* literal;
    const char* message;
  } cases[] = {
      {"flavor", R"("\u{D800}")", "Failed to parse value of `flavor` as string."},
      {"unhandled_panic", R"("\u{110000}")",
       "Failed to parse value of `unhandled_panic` as string."},
      {"flavor", R"("cur\q")", "Failed to parse value of `flavor` as string."},
      {"crate", R"("a\u{DFFF}")", "Failed to parse value of `crate` as path."},
  };
  for (const Case& tc : cases) {
    standalone::Host host;
    TokenStream lexed = host.stream(std::string(tc.key) + " = \"x\"", "a");
    // The trees are copied out so that the last one can be replaced. `flavor = "x"` lexes to key,
    // `=` and value, so back() is the value.
    Vec<TokenTree> trees(lexed.begin(), lexed.end());
    // The bad literal takes over the span of `"x"`, which gives the error a real position to be
    // compared with below.
    trees.back() = TokenTree::literal(tc.literal, trees.back().span);
    // The stream was built by hand, so it goes through adopt before the host expands it.
    TokenStream args = host.adopt(TokenStream(std::move(trees)));
    standalone::Expanded out = host.expand_attribute(vireo_test, args, host.stream(main_fn));
    ASSERT_FALSE(out.failed) << out.message;
    testing::TakenApart parts = testing::take_apart(host, out.tokens);
    ASSERT_EQ(parts.errors.size(), 1u) << tc.literal;
    EXPECT_EQ(parts.errors[0].message, tc.message) << tc.literal;
    EXPECT_EQ(parts.errors[0].start, host.where(args.back().span)) << tc.literal;
    // `<no body>` is what runtime_text gives when there is no brace group, so this checks that the
    // function was still emitted next to the error.
    EXPECT_NE(testing::runtime_text(parts.function), "<no body>") << tc.literal;
  }
}

}  // namespace
}  // namespace vireo::entry
