// The JSON reader that takes cargo's metadata.
#include <gtest/gtest.h>

#include <string>

#include "tools/expand/json.hpp"

namespace vireo::expand {
namespace {

// Numbers are checked through their source text: "-2.5e3" stays as written. A missing key gives a
// null pointer, not a Null value.
TEST(Json, ReadsNestedValues) {
  auto j = parse_json(R"( {"a": [1, -2.5e3, true, false, null], "b": {"c": "d"}, "e": []} )");
  ASSERT_TRUE(j.has_value());
  const Json* a = j->get("a");
  ASSERT_NE(a, nullptr);
  // Stops the test before the indexing below could run past the end.
  ASSERT_EQ(a->items.size(), 5u);
  EXPECT_EQ(a->items[1].text, "-2.5e3");
  EXPECT_TRUE(a->items[2].boolean);
  EXPECT_EQ(a->items[3].kind, Json::Kind::Bool);
  EXPECT_FALSE(a->items[3].boolean);
  EXPECT_EQ(a->items[4].kind, Json::Kind::Null);
  EXPECT_EQ(j->get("b")->get("c")->str(), "d");
  EXPECT_TRUE(j->get("e")->items.empty());
  EXPECT_EQ(j->get("missing"), nullptr);
}

// Escapes come out as UTF-8. The surrogates d83d and de00 combine to 0x10000 + (0x3d << 10) +
// 0x200 = 0x1F600, which takes the four bytes F0 9F 98 80.
TEST(Json, DecodesEscapes) {
  struct Case {
    const char* json;
    const char* value;
  };
  const Case cases[] = {
      {R"("a\"b\\c\/d")", "a\"b\\c/d"},
      {R"("\n\t\r\b\f")", "\n\t\r\b\f"},
      {R"("\u00e9")", "\xC3\xA9"},
      {R"("\u20ac")", "\xE2\x82\xAC"},
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},  // a pair of surrogates
  };
  for (const Case& c : cases) {
    auto j = parse_json(c.json);
    ASSERT_TRUE(j.has_value()) << c.json;
    EXPECT_EQ(j->str(), c.value) << c.json;
  }
}

// Among these are half a surrogate pair from either side, a raw line break inside a string,
// trailing commas and a second value after the first.
TEST(Json, RefusesWhatIsNotJson) {
  const char* inputs[] = {
      "",         "{",       "[1,]", R"({"a" 1})", R"("\x")", R"("\ud83d")", R"("\ude00")",
      "\"a\nb\"", "[1] [2]", "tru",  "{\"a\":1,}",
  };
  for (const char* input : inputs) EXPECT_FALSE(parse_json(input).has_value()) << input;
  // The brackets balance, so only the nesting, two levels beyond max_json_depth, can make the
  // parse fail.
  std::string deep(max_json_depth + 2, '[');
  deep += std::string(max_json_depth + 2, ']');
  EXPECT_FALSE(parse_json(deep).has_value());
}

}  // namespace
}  // namespace vireo::expand
