// Runs of call-site tokens the core made go to the host as one text op; the
// host's parse of that text must give back exactly the trees that went in,
// spacing included, and what text cannot spell must go out as plain ops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/abi.h"
#include "host/bridge.hpp"
#include "host/standalone/standalone_host.hpp"
#include "host/standalone/tree_host.hpp"

namespace vireo {
namespace {

using standalone::lex_plain;

// One line per stream: kind, text or char, spacing, span, groups bracketed.
void shape(const TokenStream& stream, std::string& out) {
  for (const TokenTree& t : stream) {
    out += "@" + std::to_string(t.span.id);
    if (t.is_group()) {
      out += "G" + std::to_string(static_cast<int>(t.delimiter)) + "[ ";
      shape(t.stream(), out);
      out += "] ";
    } else if (t.is_punct()) {
      out += std::string(1, t.ch) + (t.spacing == Spacing::Joint ? "+ " : " ");
    } else {
      out += (t.is_ident() ? "I:" : "L:") + std::string(t.text) + " ";
    }
  }
}

std::string shape(const TokenStream& stream) {
  std::string out;
  shape(stream, out);
  return out;
}

TokenStream join(std::vector<TokenStream> parts) {
  TokenStream all;
  for (TokenStream& p : parts) all.append(std::move(p));
  return all;
}

TokenStream one(TokenTree t) { return TokenStream({std::move(t)}); }

TokenTree joint(char c) { return TokenTree::punct(c, Spacing::Joint, Span{}); }

TokenStream nested(int depth, TokenStream inside) {
  for (int i = 0; i < depth; ++i) {
    inside = one(TokenTree::group(Delimiter::Parenthesis, std::move(inside), Span{}));
  }
  return inside;
}

struct TextCase {
  const char* name;
  TokenStream stream;
  std::vector<std::string> texts;  // the text ops, in order
};

std::vector<TextCase> cases() {
  return {
      {"attribute_and_let",
       lex_plain("#[::core::prelude::v1::test] let body = async"),
       {"# [:: core :: prelude :: v1 :: test ] let body = async "}},
      {"joint_runs",
       lex_plain("let b: Pin< &mut dyn F<Output = () >> = x..=y;"),
       {"let b : Pin < & mut dyn F < Output = () >> = x ..= y ; "}},
      {"too_short", lex_plain("a b c"), {}},
      {"raw_idents_and_literals",
       lex_plain("r#match 4usize \"plain\" 0x1F"),
       {"r#match 4usize \"plain\" 0x1F "}},
      {"made_string",
       join({lex_plain("f"),
             one(TokenTree::group(Delimiter::Parenthesis,
                                  one(TokenTree::string_literal("say \"hi\"\n", Span{})), Span{})),
             lex_plain(";")}),
       {"f (\"say \\\"hi\\\"\\n\" ) ; "}},
      // A lifetime's quote and a negative literal do not survive as text.
      {"lifetime", lex_plain("fn f<'a>(x: &'a u8, y: u8) {}"), {"a u8 , y : u8 "}},
      {"negative_literal",
       join({lex_plain("a b c d"), one(TokenTree::literal("-1", Span{})), lex_plain("e f g h")}),
       {"a b c d ", "e f g h "}},
      // Joint before something that is not a punct of the run: `//` and
      // `/*` would open comments, and a trailing joint would lex alone.
      {"joint_edges",
       join({lex_plain("a b c d"), one(joint('/')), lex_plain("/ e f g"), one(joint('/')),
             one(joint('*')), lex_plain("h i j k"), one(joint('+'))}),
       {"a b c d ", "/ e f g ", "h i j k "}},
      {"alone_slashes", lex_plain("a / / * b"), {"a / / * b "}},
      {"joint_into_host_span",
       join({lex_plain("a b c d"), one(joint(':')),
             one(TokenTree::punct(':', Spacing::Alone, Span{1}))}),
       {"a b c d "}},
      {"other_span_and_invisible_group",
       join({lex_plain("a b c d"), one(TokenTree::ident("x", Span{1})), lex_plain("e f g h"),
             one(TokenTree::group(Delimiter::None, lex_plain("i j k l"), Span{}))}),
       {"a b c d ", "e f g h ", "i j k l "}},
      {"shebang_lookalike", lex_plain("#![allow(dead_code)]"), {" #! [allow (dead_code ) ] "}},
      {"deep_groups", nested(12, lex_plain("a b c d")), {"((((((((a b c d ) ) ) ) ) ) ) ) "}},
  };
}

TEST(TextRun, TextLexesBackToTheSameTrees) {
  for (TextCase& c : cases()) {
    SCOPED_TRACE(c.name);
    std::string want = shape(c.stream);
    VireoResult result{};
    deliver(Expansion(std::move(c.stream)), &result);
    std::vector<std::string> texts;
    for (size_t i = 0; i < result.len; ++i) {
      const VireoOutToken& op = result.tokens[i];
      if (op.op == VIREO_OUT_TEXT) texts.emplace_back(op.text, op.text_len);
    }
    EXPECT_EQ(texts, c.texts);
    standalone::TreeHost host;
    standalone::Expanded back = host.read(result);
    release(&result);
    ASSERT_FALSE(back.failed) << back.message;
    EXPECT_EQ(shape(back.tokens), want);
  }
}

TEST(TextRun, HostRefusesTextThatDoesNotLex) {
  VireoOutToken op{};
  op.op = VIREO_OUT_TEXT;
  op.text = "a ( b";
  op.text_len = 5;
  VireoResult result{};
  result.tokens = &op;
  result.len = 1;
  standalone::Host host;
  standalone::Expanded out = host.receive(result);
  EXPECT_TRUE(out.failed);
  EXPECT_EQ(out.message, "the macro returned text that does not parse as tokens");
}

}  // namespace
}  // namespace vireo
