// UTF-8 read and written at each length's bounds, and every kind of
// ill-formed sequence the validator must stop at (overlong forms,
// surrogates, past U+10FFFF, cut short), in the fast eight-byte path too.
#include "host/base/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vireo {
namespace {

// Each code point goes through all three functions: written to an empty string, read back at
// offset 0 with its full length, and accepted by the validator, which returns the text's size when
// it finds nothing ill-formed.
TEST(Utf8, EncodesAndDecodesEachLengthAtItsBounds) {
  struct Case {
    char32_t c;
    // A std::string, as the encoding of U+0000 is one NUL byte, which a C string would take for
    // its end.
    std::string bytes;
  };
  // The rows sit on both sides of each change of length: 0x7f takes one byte, 0x80 takes two.
  // 0xd7ff and 0xe000 are the neighbours of the surrogates, which have no encoding.
  const Case cases[] = {
      {0x00, std::string(1, '\0')},
      {0x7f, "\x7f"},
      {0x80, "\xc2\x80"},
      {0x7ff, "\xdf\xbf"},
      {0x800, "\xe0\xa0\x80"},
      {0xd7ff, "\xed\x9f\xbf"},
      {0xe000, "\xee\x80\x80"},
      {0xffff, "\xef\xbf\xbf"},
      {0x10000, "\xf0\x90\x80\x80"},
      {0x10ffff, "\xf4\x8f\xbf\xbf"},
  };
  for (const Case& c : cases) {
    const std::string& want = c.bytes;
    String out;
    append_utf8(out, c.c);
    EXPECT_EQ(std::string(out), want) << std::hex << uint32_t(c.c);
    Decoded d = decode_utf8(Str(want), 0);
    EXPECT_EQ(d.ch, c.c) << std::hex << uint32_t(c.c);
    EXPECT_EQ(d.len, want.size()) << std::hex << uint32_t(c.c);
    EXPECT_EQ(first_invalid_utf8(Str(want)), want.size()) << std::hex << uint32_t(c.c);
  }
}

TEST(Utf8, FindsTheFirstIllFormedSequence) {
  struct Case {
    const char* name;
    std::string text;
    // Where the ill-formed sequence starts, not the byte that breaks it: 2 for `ok\xe2\x82`. For
    // well-formed text it is the size.
    size_t at;  // first_invalid_utf8
  };
  // In the last row a valid two-byte character lies within the first eight bytes, and the bad byte
  // follows at 4 + 2 + 2 = 8. Its literal is split because `\xa9` would otherwise take the digits
  // `78` into the escape.
  const Case cases[] = {
      {"empty", "", 0},
      {"ASCII, longer than a word", "abcdefghijklmnop", 16},
      {"a lone continuation byte", "ab\x80", 2},
      {"0xc0 and 0xc1 start only overlong forms", "\xc1\xbf", 0},
      {"an overlong three-byte form", "\xe0\x9f\xbf", 0},
      {"a surrogate", "a\xed\xa0\x80", 1},
      {"an overlong four-byte form", "\xf0\x8f\xbf\xbf", 0},
      {"past U+10FFFF", "\xf4\x90\x80\x80", 0},
      {"a byte no sequence starts with", "\xf5\x80\x80\x80", 0},
      {"cut short at the end", "ok\xe2\x82", 2},
      {"a continuation missing inside", "\xe2\x28\xa1", 0},
      {"after eight ASCII bytes", "12345678\xff", 8},
      {"a word with a high byte in it",
       "1234\xc3\xa9"
       "78\xff",
       8},
  };
  for (const Case& c : cases) EXPECT_EQ(first_invalid_utf8(Str(c.text)), c.at) << c.name;
}

// Continuation bytes have the form 10xxxxxx, so 0x80 to 0xbf; 0x7f and 0xc0 are the nearest bytes
// outside.
TEST(Utf8, ContinuationBytesAreTheTenPrefix) {
  EXPECT_TRUE(is_continuation(0x80));
  EXPECT_TRUE(is_continuation(0xbf));
  EXPECT_FALSE(is_continuation(0x7f));
  EXPECT_FALSE(is_continuation(0xc0));
}

}  // namespace
}  // namespace vireo
