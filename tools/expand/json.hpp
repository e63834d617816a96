// A small JSON reader, for `cargo metadata`: values as a tree, strings
// decoded to UTF-8, numbers kept as their text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vireo::expand {

struct Json {
  struct Member;
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  std::string text;  // String: the value; Number: as written
  std::vector<Json> items;
  std::vector<Member> members;  // in the order written

  // The member `key` of an object; null for anything else or a missing key.
  const Json* get(std::string_view key) const;
  // The value of a string; "" for anything else.
  std::string_view str() const { return kind == Kind::String ? text : std::string_view(); }
};

struct Json::Member {
  std::string key;
  Json value;
};

// Nesting deeper than this is refused rather than recursed into.
inline constexpr size_t max_json_depth = 128;

// The value that is the whole of `text`, or nothing when it is not JSON.
std::optional<Json> parse_json(std::string_view text);

}  // namespace vireo::expand
