// Template expansion and delivery of what it makes: groups and arguments at
// every level, plain template strings handed to the host as values, and many
// escaped strings in one result keeping their values.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "host/boundary/bridge.hpp"
#include "host/quote/quote.hpp"
#include "standalone/standalone_host.hpp"

namespace vireo {
namespace {

using standalone::Expanded;
using standalone::Host;
using standalone::to_text;

// Trees with their nesting, spacing, span ids and how literals are made.
std::string shape(const TokenStream& stream) {
  std::string out;
  for (const TokenTree& t : stream) {
    std::string at = "@" + std::to_string(t.span.id);
    if (t.is_group()) {
      out +=
          "(" + std::to_string(static_cast<int>(t.delimiter)) + at + " " + shape(t.stream()) + ") ";
    } else if (t.is_punct()) {
      out += std::string(1, t.ch) + (t.spacing == Spacing::Joint ? "+" : "") + at + " ";
    } else {
      // A string the host makes holds its value: `$value`.
      out += (t.make == LiteralMake::String ? "$" : "") + std::string(t.text) + at + " ";
    }
  }
  return out;
}

TEST(QuoteExpand, WritesGroupsAndArgumentsAtEveryLevel) {
  TokenStream arg({TokenTree::ident("a", Span{7}), TokenTree::punct('+', Spacing::Alone, Span{8})});
  Quote q(Span{3});
  q.ident("pre");
  q.code("x::y(#arg [#arg {}] #arg) #arg", {{"arg", arg}});
  q.code("{ (()) }");
  EXPECT_EQ(shape(q.stream()),
            "pre@3 x@3 :+@3 :@3 y@3 (0@3 a@7 +@8 (2@3 a@7 +@8 (1@3 ) ) a@7 +@8 ) a@7 +@8 "
            "(1@3 (0@3 (0@3 ) ) ) ");
}

TEST(QuoteExpand, MarksOnlyPlainTemplateStringsAsHostMade) {
  Quote q;
  q.code(R"(f("plain text, 1 + 2 = 3") g("tab\tescaped") h("it's") i(42))");
  EXPECT_EQ(shape(q.stream()), R"(f@0 (0@0 $plain text, 1 + 2 = 3@0 ) g@0 (0@0 "tab\tescaped"@0 ) )"
                               R"(h@0 (0@0 "it's"@0 ) i@0 (0@0 42@0 ) )");
}

void template_strings(const VireoHost*, VireoInStream, VireoResult* out) {
  run_entry(out, [] {
    Quote q;
    q.code(R"(panic!("fell through checks"); x("tab\tescaped"))");
    return Expansion(std::move(q).take());
  });
}

TEST(QuoteExpand, PlainTemplateStringCrossesWithItsOwnText) {
  Host host;
  Expanded out = host.expand_function(template_strings, "");
  ASSERT_FALSE(out.failed) << out.message;
  EXPECT_EQ(to_text(out.tokens), R"(panic ! ("fell through checks") ; x ("tab\tescaped"))");
}

// Many escaped values in one result: each is decoded into shared storage,
// which must not move while the records point into it.
void many_escaped_strings(const VireoHost*, VireoInStream, VireoResult* out) {
  run_entry(out, [] {
    TokenStream s;
    for (int i = 0; i < 200; ++i) {
      std::string value = "line " + std::to_string(i) + "\n\t\"q\" \\ \x01 \xc3\xa9";
      s.push(TokenTree::string_literal(value, Span{}));
      s.push(TokenTree::string_literal("plain " + std::to_string(i), Span{}));
    }
    return Expansion(std::move(s));
  });
}

TEST(QuoteExpand, ManyEscapedStringsKeepTheirValues) {
  Host host;
  Expanded out = host.expand_function(many_escaped_strings, "");
  ASSERT_FALSE(out.failed) << out.message;
  ASSERT_EQ(out.tokens.size(), 400u);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(out.tokens[2 * i].text,
              "\"line " + std::to_string(i) + "\\n\\t\\\"q\\\" \\\\ \\u{1} \xc3\xa9\"");
    EXPECT_EQ(out.tokens[2 * i + 1].text, "\"plain " + std::to_string(i) + "\"");
  }
}

}  // namespace
}  // namespace vireo
