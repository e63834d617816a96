// Str, the core's view of text: each search and cut at the edges where a
// hand-written one goes wrong (empty text, the last byte, a start past the
// end), and the conversions to the standard strings, which copy only when
// written out.
#include "host/base/str.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "host/base/string.hpp"

namespace vireo {
namespace {

constexpr size_t npos = Str::npos;

TEST(Str, FindsCharacters) {
  struct Case {
    const char* text;
    char c;
    size_t from;
    size_t find;          // find(c, from)
    size_t rfind;         // rfind(c)
    size_t first_not_of;  // find_first_not_of(c, from)
  };
  const Case cases[] = {
      {"", 'a', 0, npos, npos, npos},  {"a", 'a', 0, 0, 0, npos},
      {"abca", 'a', 0, 0, 3, 1},       {"abca", 'a', 1, 3, 3, 1},
      {"abca", 'a', 4, npos, 3, npos}, {"abca", 'a', npos, npos, 3, npos},
      {"bbb", 'b', 1, 1, 2, npos},     {"xyz", 'q', 0, npos, npos, 0},
  };
  for (const Case& c : cases) {
    Str s(c.text);
    EXPECT_EQ(s.find(c.c, c.from), c.find) << c.text << " from " << c.from;
    EXPECT_EQ(s.rfind(c.c), c.rfind) << c.text;
    EXPECT_EQ(s.find_first_not_of(c.c, c.from), c.first_not_of) << c.text << " from " << c.from;
  }
}

TEST(Str, FindsText) {
  struct Case {
    const char* text;
    const char* needle;
    size_t from;
    size_t at;
  };
  const Case cases[] = {
      {"", "", 0, 0},
      {"abc", "", 3, 3},
      {"abc", "", 4, npos},
      {"abc", "abc", 0, 0},
      {"abc", "abcd", 0, npos},
      {"abcabc", "bc", 2, 4},
      {"abcabc", "bc", 5, npos},
      {"aab", "ab", 0, 1},
      {"abc", "c", npos, npos},
      {"abc", "a", 2, npos},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Str(c.text).find(Str(c.needle), c.from), c.at)
        << c.text << " / " << c.needle << " from " << c.from;
  }
}

TEST(Str, CutsAndCompares) {
  struct Case {
    const char* text;
    size_t at;
    size_t count;
    const char* substr;
  };
  const Case cases[] = {
      {"hello", 0, npos, "hello"}, {"hello", 1, 3, "ell"}, {"hello", 3, 10, "lo"},
      {"hello", 5, 1, ""},         {"hello", 9, 1, ""},    {"", 0, npos, ""},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Str(c.text).substr(c.at, c.count) == Str(c.substr))
        << c.text << " at " << c.at << " count " << c.count;
  }
  EXPECT_TRUE(Str("ab").starts_with("ab"));
  EXPECT_TRUE(Str("ab").starts_with(""));
  EXPECT_FALSE(Str("ab").starts_with("abc"));
  EXPECT_FALSE(Str("ab") == Str("a"));
  EXPECT_TRUE(Str() == Str(""));
  // A view with its bytes elsewhere is the same text.
  const char bytes[] = {'a', 'b', 'x'};
  Str ab(bytes, 2);
  EXPECT_TRUE(ab == Str("ab"));
  ab.remove_suffix(1);
  EXPECT_TRUE(ab == Str("a"));
}

// Into a standard view implicitly, as it copies nothing; into a standard
// string only when written out, as it copies the text.
static_assert(std::is_convertible_v<Str, std::string_view>);
static_assert(!std::is_convertible_v<Str, std::string>);
static_assert(std::is_constructible_v<std::string, Str>);
static_assert(std::is_convertible_v<const String&, std::string_view>);
static_assert(!std::is_convertible_v<const String&, std::string>);
static_assert(std::is_constructible_v<std::string, const String&>);
// From the standard strings, as tests and tools pass theirs in.
static_assert(std::is_convertible_v<const std::string&, Str>);
static_assert(std::is_convertible_v<std::string_view, Str>);

TEST(Str, ConvertsToTheStandardStrings) {
  String owned = "made";
  std::string_view view = owned;
  std::string copy(owned);
  EXPECT_EQ(view, "made");
  EXPECT_EQ(copy, "made");
  EXPECT_EQ(view.data(), owned.data());
  EXPECT_EQ(std::string(Str("abc", 2)), "ab");
}

}  // namespace
}  // namespace vireo
