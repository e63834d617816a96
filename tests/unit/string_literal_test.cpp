// The one escape of text into a string literal, against what rustc's
// `Literal::string` and its doc comments write (seen on rustc 1.95).
#include "standalone/string_literal.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace vireo::standalone {
namespace {

struct EscapeCase {
  std::string_view value;
  const char* literal;  // Quotes::Double, as `Literal::string` writes it
  const char* doc;      // Quotes::Both, as a doc comment's `#[doc = "..."]`
};

TEST(StringLiteral, EscapesAsTheCompilerDoes) {
  const EscapeCase cases[] = {
      // Zero-width space (format) and a combining acute, even after a letter.
      {"a\u200b\u0301b", "a\\u{200b}\\u{301}b", "a\\u{200b}\\u{301}b"},
      {"it's", "it's", "it\\'s"},
      {std::string_view("\0x", 2), "\\0x", "\\0x"},
      {"\t\r\n\\\"", "\\t\\r\\n\\\\\\\"", "\\t\\r\\n\\\\\\\""},
      {"\U0010FFFF", "\\u{10ffff}", "\\u{10ffff}"},  // a noncharacter
      {"\x7f\u0085\u00a0\u00ad", "\\u{7f}\\u{85}\\u{a0}\\u{ad}", "\\u{7f}\\u{85}\\u{a0}\\u{ad}"},
      // Printable text stays as written: letters, CJK, an emoji, a space.
      {"\u00e9 \u540d \U0001F600", "\u00e9 \u540d \U0001F600", "\u00e9 \u540d \U0001F600"},
  };
  for (const EscapeCase& c : cases) {
    EXPECT_EQ(escape_text(c.value, Quotes::Double), c.literal) << c.literal;
    EXPECT_EQ(escape_text(c.value, Quotes::Both), c.doc) << c.doc;
  }
  EXPECT_EQ(string_literal_text("a'b\"c"), "\"a'b\\\"c\"");
}

}  // namespace
}  // namespace vireo::standalone
