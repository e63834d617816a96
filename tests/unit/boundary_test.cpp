// Streams crossing the C ABI between the standalone host and the core: they
// come back identical, spans included; unchanged groups go back by handle
// without being opened; the failing entries give their one compile error;
// the host refuses ops the compiler would refuse.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/boundary/abi.h"
#include "host/boundary/bridge.hpp"
#include "host/tokens/tree_walk.hpp"
#include "standalone/standalone_host.hpp"
#include "standalone/tree_host.hpp"

namespace vireo {
namespace {

using standalone::Expanded;
using standalone::Host;

// The host's dump with span ids in place of positions: equal dumps mean
// equal streams, spans included.
std::string dump_ids(const Host& host, const TokenStream& stream) {
  return host.dump(stream, [](Span span) { return "#" + std::to_string(span.id); });
}

// Copies every tree as a tree of the core's own, so that everything goes
// back as ops rather than handles. Iterative, for the deep cases.
TokenStream remake(const TokenStream& in) {
  struct Remake {
    std::vector<TokenStream> out{1};  // one a level: the top, then each group

    WalkStep tree(const TokenTree& t, WalkLevel&, size_t) {
      if (t.is_group()) {
        out.emplace_back();
        return WalkStep::Into;
      }
      if (t.is_punct()) {
        out.back().push(TokenTree::punct(t.ch, t.spacing, t.span));
      } else {
        out.back().push(t.is_ident() ? TokenTree::ident(t.text, t.span)
                                     : TokenTree::literal(t.text, t.span));
      }
      return WalkStep::Over;
    }
    void leave(const TokenTree& group, WalkLevel&) {
      TokenStream done = std::move(out.back());
      out.pop_back();
      out.back().push(TokenTree::group(group.delimiter, std::move(done), group.span));
    }
  } remake;
  walk_trees<std::vector>(in, remake);
  return std::move(remake.out.back());
}

// Hands the input straight back without looking into its groups, so they cross by handle.
void identity(const VireoHost* host, VireoInStream input, VireoResult* out) {
  run_entry(out, [&] { return Expansion(from_host(host, input)); });
}

// Reading each group's contents makes the core fetch every group once, and nothing goes back by
// handle.
void remade(const VireoHost* host, VireoInStream input, VireoResult* out) {
  run_entry(out, [&] { return Expansion(remake(from_host(host, input))); });
}

// Joins both input streams into one answer, so that a dump shows which stream each span came from.
void args_then_item(const VireoHost* host, VireoInStream args, VireoInStream item,
                    VireoResult* out) {
  run_entry(out, [&] {
    TokenStream all = from_host(host, args);
    all.append(from_host(host, item));
    return Expansion(std::move(all));
  });
}

// Shapes where a lexer or the boundary could split, join or rewrite a token: dots beside numbers,
// escapes and suffixes, raw strings and identifiers, lifetimes, runs of punctuation, doc comments
// and nested groups.
constexpr const char* hostile_sources[] = {
    "0 1_000u64 0x_ff_u8 0o17 0b1010i32 1.5e-3f64 2. 1.foo() 1..2",
    "'a' '\\u{1F600}' b'\\xff' \"a\\\"b\\n\" \"x\"sfx b\"\\x00\" c\"hi\"",
    "r##\"q\"#\"## br#\"x\"# cr\"x\" r\"\\\"",
    "r#fn r#match _ h\xc3\xa9llo 'a 'static '_ 'r#async &'a",
    "a::b -> => ..= != #[x] $y +/**/+ <<=",
    "/// outer \"doc\"\n//! inner\n/** block */ fn f() {}",
    "fn f<T: Into<String>>(x: T) -> Vec<u8> { match x { _ => [(1, {2})] } }",
};

class RoundTrip : public testing::TestWithParam<const char*> {};

TEST_P(RoundTrip, ComesBackIdenticalByHandleAndAsOps) {
  for (VireoFunctionEntry entry : {identity, remade}) {
    Host host;
    TokenStream in = host.stream(GetParam());
    Expanded out = host.expand_function(entry, in);
    ASSERT_FALSE(out.failed) << out.message;
    // Ids are compared first, then positions; an answer with the right text but different spans
    // fails.
    EXPECT_EQ(dump_ids(host, out.tokens), dump_ids(host, in)) << GetParam();
    EXPECT_EQ(host.dump(out.tokens), host.dump(in));
  }
}

INSTANTIATE_TEST_SUITE_P(HostileShapes, RoundTrip, testing::ValuesIn(hostile_sources));

TEST(Boundary, HundredThousandDeepNestingComesBack) {
  constexpr size_t depth = 100000;
  std::string text = "f " + std::string(depth, '(') + "x" + std::string(depth, ')');
  Host host;
  TokenStream in = host.stream(text);
  Expanded by_handle = host.expand_function(identity, in);
  ASSERT_FALSE(by_handle.failed) << by_handle.message;
  // The whole nest is one group at the top level, so it crosses by a single handle.
  EXPECT_EQ(host.groups_fetched(), 0u);
  Expanded as_ops = host.expand_function(remade, in);
  ASSERT_FALSE(as_ops.failed) << as_ops.message;
  // The count runs on from the zero above, so it is exactly one fetch for each level.
  EXPECT_EQ(host.groups_fetched(), depth);
  // A dump indents each level, too long at this depth: the text, and the
  // innermost token's span.
  EXPECT_EQ(standalone::to_text(by_handle.tokens), standalone::to_text(in));
  EXPECT_EQ(standalone::to_text(as_ops.tokens), standalone::to_text(in));
  const TokenStream* innermost = &as_ops.tokens;
  while (innermost->back().is_group()) innermost = &innermost->back().stream();
  // `f` and the space take columns 1 and 2, the opening parentheses 3 to 100002, which puts `x` at
  // 100003.
  EXPECT_EQ(host.where(innermost->back().span), "1:100003");
}

TEST(Boundary, InvisibleGroupsComeBack) {
  Host host;
  TokenStream parts = host.stream("x a + b");
  TokenStream made;
  made.push(parts[0]);
  // Source text has no notation for a group without delimiters, so it is built by hand from lexed
  // parts and then given to the host with `adopt`.
  made.push(TokenTree::group(Delimiter::None, TokenStream({parts[1], parts[2], parts[3]}),
                             parts[0].span));
  // An empty invisible group prints nothing as text, yet it must not be dropped on the way.
  made.push(TokenTree::group(Delimiter::None, TokenStream(), Span::call_site()));
  TokenStream in = host.adopt(made);
  for (VireoFunctionEntry entry : {identity, remade}) {
    Expanded out = host.expand_function(entry, in);
    ASSERT_FALSE(out.failed) << out.message;
    EXPECT_EQ(dump_ids(host, out.tokens), dump_ids(host, in));
    EXPECT_EQ(host.dump(out.tokens),
              "IDENT x 1:1\nGROUP none 1:1\n  IDENT a 1:3\n  PUNCT '+' alone 1:5\n"
              "  IDENT b 1:7\nGROUP none call_site\n");
  }
}

// The host's groups inside a group the core made, one of them moved to
// another span: their children, nested groups included, are the host's
// still, expansion after expansion.
TEST(Boundary, HostGroupsInsideAMadeGroupKeepTheirChildren) {
  Host host;
  TokenStream parts = host.stream("x (a, [b])");
  TokenStream made;
  made.push(parts[0]);
  made.push(TokenTree::group(Delimiter::None,
                             TokenStream({parts[1], parts[1].with_span(parts[0].span)}),
                             Span::call_site()));
  TokenStream in = host.adopt(made);
  const char* children =
      "    IDENT a 1:4\n    PUNCT ',' alone 1:5\n    GROUP [] 1:7\n      IDENT b 1:8\n";
  for (VireoFunctionEntry entry : {identity, remade, identity}) {
    Expanded out = host.expand_function(entry, in);
    ASSERT_FALSE(out.failed) << out.message;
    EXPECT_EQ(host.dump(out.tokens),
              std::string("IDENT x 1:1\nGROUP none call_site\n  GROUP () 1:3\n") + children +
                  "  GROUP () 1:1\n" + children);
  }
}

TEST(Boundary, UnchangedGroupGoesBackByHandleUnopened) {
  Host host;
  TokenStream in = host.stream("fn f() { let x = { (1, [2]) }; }");
  Expanded out = host.expand_function(identity, in);
  ASSERT_FALSE(out.failed) << out.message;
  ASSERT_EQ(out.tokens.size(), 4u);
  // The top level is `fn`, `f`, `()` and the body, so index 3 is the body; an equal handle means
  // the host got its own group back.
  EXPECT_EQ(out.tokens[3].host, in[3].host);
  EXPECT_EQ(host.groups_fetched(), 0u);
  // Reading the answer is the host's business, not an opening by the core.
  std::string back = dump_ids(host, out.tokens);
  EXPECT_EQ(host.groups_fetched(), 0u);
  EXPECT_EQ(back, dump_ids(host, in));
}

// The ops an entry answers with, for `item` under an attribute without
// arguments.
size_t ops_for(VireoAttributeEntry entry, const std::string& item) {
  // The entry is called directly, without the host reading the answer, because the number of ops
  // is visible only in the raw result.
  standalone::TreeHost host;
  VireoInStream args = host.add(TokenStream{});
  VireoInStream input = host.add(standalone::lex_plain(item));
  VireoResult result{};
  entry(host.host(), args, input, &result);
  // Taken before the release, after which the result no longer holds the answer.
  size_t ops = result.len;
  vireo_release(&result);
  return ops;
}

// A body that comes back unchanged is the host's group, one op, however many
// statements it holds; one whose `;` had to be re-made goes back tree by
// tree.
TEST(Boundary, UnchangedBodyGoesBackAsOneOp) {
  auto body = [](const char* statement, size_t n) {
    std::string item = "async fn main() {";
    for (size_t i = 0; i < n; ++i) item += statement;
    return item + " }";
  };
  // With 500 statements or one, the count is the same: the body's size does not show in the
  // answer.
  EXPECT_EQ(ops_for(vireo_main, body(" a(b);", 1)), ops_for(vireo_main, body(" a(b);", 500)));
  EXPECT_EQ(ops_for(vireo_test, body(" a(b);", 1)), ops_for(vireo_test, body(" a(b);", 500)));
  // Sent singly, the 499 extra statements of three trees each come to 1497 more ops, comfortably
  // above the margin of 1000; a body returned by handle would add none.
  EXPECT_GT(ops_for(vireo_main, body(" a;;", 500)), ops_for(vireo_main, body(" a;;", 1)) + 1000);
}

// How `vireo_main` hands the body of `item` back: one line for each op that
// names the body's handle or opens a brace group at the body's span, `BODY`
// standing for that span.
std::string body_ops(const char* item) {
  Host lexer;
  standalone::TreeHost host;
  VireoInStream args = host.add(TokenStream{});
  VireoInStream input = host.add(lexer.stream(item));
  const VireoInToken& body = input.tokens[input.len - 1];
  VireoResult result{};
  vireo_main(host.host(), args, input, &result);
  std::string out;
  for (size_t i = 0; i < result.len; ++i) {
    const VireoOutToken& op = result.tokens[i];
    std::string at = op.span == body.span ? "BODY" : "#" + std::to_string(op.span);
    if ((op.op == VIREO_OUT_HOST || op.op == VIREO_OUT_HOST_AT) && op.handle == body.handle) {
      out += (op.op == VIREO_OUT_HOST ? "host " : "host at ") + at + "\n";
    } else if (op.op == VIREO_OUT_HOST_AT) {
      out += "another host tree moved to " + at + "\n";
    } else if (op.op == VIREO_OUT_OPEN && op.delimiter == VIREO_BRACE && op.span == body.span) {
      out += "open BODY\n";
    }
  }
  vireo_release(&result);
  return out;
}

// Both braces of the `async` block carry the body's whole-group span: the
// host's group goes back as one op that sets its span, as a group made anew
// is opened at it (the function's own braces, and a body that loses its
// inner attribute). Nothing else of the user's is moved.
TEST(Boundary, BodyBracesTakeTheWholeGroupSpan) {
  EXPECT_EQ(body_ops("async fn main() { f(x); }"), "open BODY\nhost at BODY\n");
  EXPECT_EQ(body_ops("async fn main() { #![allow(unused)] f(x); }"), "open BODY\nopen BODY\n");
}

TEST(Boundary, ReSpannedHostGroupCrossesAtItsNewSpan) {
  Host host;
  TokenStream in = host.stream("a (b)");
  // The tree keeps its host handle but takes the span of `a`, so the answer must carry both the
  // handle and the changed span.
  TokenStream moved({in[1].with_span(in[0].span)});
  Expanded out = host.expand_function(identity, moved);
  ASSERT_FALSE(out.failed) << out.message;
  EXPECT_EQ(host.dump(out.tokens), "GROUP () 1:1\n  IDENT b 1:4\n");
  // Only the group itself moves: `b` keeps 1:4 in the answer, and the host's original group still
  // stands at 1:3.
  EXPECT_EQ(host.dump(in), "IDENT a 1:1\nGROUP () 1:3\n  IDENT b 1:4\n");
}

TEST(Boundary, AttributeArgumentsCarryTheirOwnSpans) {
  Host host;
  Expanded out = host.expand_attribute(args_then_item, "x = 1", "fn f() {}");
  ASSERT_FALSE(out.failed) << out.message;
  // Positions in the arguments print with a leading `a`, which tells `x` at a1:1 from `fn` at 1:1.
  EXPECT_EQ(host.dump(out.tokens),
            "IDENT x a1:1\nPUNCT '=' alone a1:3\nLITERAL 1 a1:5\n"
            "IDENT fn 1:1\nIDENT f 1:4\nGROUP () 1:5\nGROUP {} 1:8\n");
}

// `message` is the literal as the dump prints it, so it includes the surrounding quotes.
struct FailCase {
  VireoAttributeEntry entry;
  const char* args;
  const char* item;
  const char* message;
};

class FailingEntry : public testing::TestWithParam<FailCase> {};

// The expansion itself succeeds: `failed` stays false, and the answer is `::core::compile_error! {
// "..." }` with every token at the call site. The item appears nowhere in it, and no group is
// fetched.
TEST_P(FailingEntry, GivesOneCompileErrorAtTheCallSiteAndDropsTheItem) {
  const FailCase& c = GetParam();
  Host host;
  Expanded out = host.expand_attribute(c.entry, c.args, c.item);
  ASSERT_FALSE(out.failed) << out.message;
  EXPECT_EQ(host.dump(out.tokens),
            "PUNCT ':' joint call_site\nPUNCT ':' alone call_site\nIDENT core call_site\n"
            "PUNCT ':' joint call_site\nPUNCT ':' alone call_site\n"
            "IDENT compile_error call_site\nPUNCT '!' alone call_site\nGROUP {} call_site\n"
            "  LITERAL " +
                std::string(c.message) + " call_site\n");
  EXPECT_EQ(host.groups_fetched(), 0u);
}

// Arguments and items vary, down to a struct and a constant under a test attribute, because the
// answer must not depend on either.
INSTANTIATE_TEST_SUITE_P(
    MainAndTest, FailingEntry,
    testing::Values(FailCase{vireo_main_fail, "", "async fn main() { work().await; }",
                             "\"The #[vireo::main] macro requires rt or rt-multi-thread.\""},
                    FailCase{vireo_main_fail, "flavor = \"current_thread\"", "struct S { a: u8 }",
                             "\"The #[vireo::main] macro requires rt or rt-multi-thread.\""},
                    FailCase{vireo_test_fail, "", "async fn it_works() {}",
                             "\"The #[vireo::test] macro requires rt or rt-multi-thread.\""},
                    FailCase{vireo_test_fail, "worker_threads = 2", "const X: u8 = 1;",
                             "\"The #[vireo::test] macro requires rt or rt-multi-thread.\""}));

constexpr std::string_view made_value = "say \"hi\"\\path\nnext\t\xc3\xa9 \xe5\x90\x8d\xc2\x85";

// Uses neither the host nor the input, which lets the test below call it with a null host.
void made_string(const VireoHost*, VireoInStream, VireoResult* out) {
  run_entry(out, [] {
    TokenStream s;
    s.push(TokenTree::string_literal(made_value, Span{}));
    return Expansion(std::move(s));
  });
}

// The core hands a string it made over as its value, unescaped; the host
// escapes it once, as the compiler's constructor does.
TEST(Boundary, CoreMadeStringLiteralSurvives) {
  // The raw result is inspected first, to pin what the core sends before a host has escaped
  // anything.
  VireoResult result{};
  made_string(nullptr, VireoInStream{}, &result);
  ASSERT_EQ(result.len, 1u);
  EXPECT_EQ(result.tokens[0].op, VIREO_OUT_STRING);
  EXPECT_EQ(std::string_view(result.tokens[0].text, result.tokens[0].text_len), made_value);
  vireo_release(&result);

  Host host;
  Expanded out = host.expand_function(made_string, "");
  ASSERT_FALSE(out.failed) << out.message;
  ASSERT_EQ(out.tokens.size(), 1u);
  EXPECT_EQ(out.tokens[0].text, "\"say \\\"hi\\\"\\\\path\\nnext\\t\xc3\xa9 \xe5\x90\x8d\\u{85}\"");
}

// `message` leaves out the prefix shared by all the refusals, which the test puts in front.
struct RefusalCase {
  const char* name;
  std::vector<VireoOutToken> ops;
  const char* message;
};

// Builds an op that is valid where it can be: `ch` is `+`, so a punctuation case has to spoil only
// one field. The text is viewed, not copied, and must outlive the op; without text the pointer is
// null and the length 0.
VireoOutToken op(uint8_t code, std::string_view text = {}, uint32_t handle = 0) {
  VireoOutToken t{};
  t.op = code;
  t.text = text.data();
  t.text_len = static_cast<uint32_t>(text.size());
  t.handle = handle;
  t.ch = '+';
  return t;
}

// Changes a copy of the op. The parameter is a plain function pointer, so the lambdas passed here
// cannot capture.
VireoOutToken with(VireoOutToken t, void (*change)(VireoOutToken&)) {
  change(t);
  return t;
}

// Both standalone hosts refuse, with the compiler adapter's words, what the
// adapter refuses, and what the compiler itself would not make.
TEST(Boundary, HostsRefuseWhatTheCompilerWould) {
  const RefusalCase cases[] = {
      {"unknown handle", {op(VIREO_OUT_HOST, {}, 123456)}, "unknown token handle 123456"},
      {"unknown handle at a span",
       {op(VIREO_OUT_HOST_AT, {}, 123456)},
       "unknown token handle 123456"},
      {"unclosed", {op(VIREO_OUT_OPEN)}, "a group was left open"},
      {"close first", {op(VIREO_OUT_CLOSE)}, "a group closed that was never opened"},
      {"unknown delimiter",
       {with(op(VIREO_OUT_OPEN), [](VireoOutToken& t) { t.delimiter = 4; })},
       "unknown delimiter 4"},
      {"bad ident", {op(VIREO_OUT_IDENT, "1abc")}, "`1abc` is not one identifier"},
      {"two idents", {op(VIREO_OUT_IDENT, "a b")}, "`a b` is not one identifier"},
      {"empty raw ident", {op(VIREO_OUT_IDENT, "r#")}, "an empty identifier"},
      {"bad literal", {op(VIREO_OUT_LITERAL, "abc")}, "`abc` is not one literal"},
      {"letter punct",
       {with(op(VIREO_OUT_PUNCT), [](VireoOutToken& t) { t.ch = 'a'; })},
       "`a` is not a punctuation character"},
      {"high punct",
       {with(op(VIREO_OUT_PUNCT), [](VireoOutToken& t) { t.ch = 0x80; })},
       "`\\x80` is not a punctuation character"},
      {"bad spacing",
       {with(op(VIREO_OUT_PUNCT), [](VireoOutToken& t) { t.spacing = 2; })},
       "unknown spacing 2"},
      {"unknown span",
       {with(op(VIREO_OUT_PUNCT), [](VireoOutToken& t) { t.span = 99999; })},
       "unknown span id 99999"},
      {"string not UTF-8", {op(VIREO_OUT_STRING, "\xff")}, "text that is not UTF-8"},
      {"null text",
       {with(op(VIREO_OUT_LITERAL), [](VireoOutToken& t) { t.text_len = 3; })},
       "a null pointer with a length"},
      {"unknown op", {op(42)}, "unknown op 42"},
  };
  const std::string prefix = "vireo_macros: malformed expansion from the core: ";
  for (const RefusalCase& c : cases) {
    VireoResult result{};
    result.tokens = c.ops.data();
    result.len = c.ops.size();
    Host host;
    host.stream("a");
    standalone::TreeHost trees;
    trees.add(standalone::lex_plain("a"));
    for (const Expanded& out : {host.receive(result), trees.read(result)}) {
      EXPECT_TRUE(out.failed) << c.name;
      EXPECT_EQ(out.message, prefix + c.message) << c.name;
      EXPECT_TRUE(out.tokens.empty()) << c.name;
    }
  }
  VireoResult unknown{};
  unknown.status = 7;
  EXPECT_EQ(Host().receive(unknown).message,
            "vireo_macros: the core answered with unknown status 7");
  VireoResult no_tokens{};
  no_tokens.len = 2;
  EXPECT_EQ(standalone::TreeHost().read(no_tokens).message,
            prefix + "a null pointer with a length");
}

TEST(Boundary, HostAcceptsNegativeNumbersAndRawIdents) {
  Host host;
  // `-1` arrives as one literal op with the sign in its text, and must be accepted as one literal;
  // the raw identifier keeps its `r#`.
  std::vector<VireoOutToken> ops = {op(VIREO_OUT_LITERAL, "-1"), op(VIREO_OUT_IDENT, "r#fn"),
                                    op(VIREO_OUT_LITERAL, "1.5f32")};
  VireoResult result{};
  result.tokens = ops.data();
  result.len = ops.size();
  Expanded out = host.receive(result);
  ASSERT_FALSE(out.failed) << out.message;
  EXPECT_EQ(standalone::to_text(out.tokens), "-1 r#fn 1.5f32");
}

// Trees are set apart by spaces except after joint punctuation: `::` and `'d` stay together, while
// the comma stands apart from `c`. Braces get inner spaces only when they hold something, so `{ x
// }` but `{}`.
TEST(StandaloneHost, PrintsStreamsAsText) {
  EXPECT_EQ(standalone::to_text(standalone::lex_plain("a::b(c, 'd) { x } {} [1]")),
            "a :: b (c , 'd) { x } {} [1]");
  // An unterminated string makes the lexer throw instead of returning the part it has read.
  EXPECT_THROW(standalone::lex_plain("\"open"), std::runtime_error);
}

}  // namespace
}  // namespace vireo
