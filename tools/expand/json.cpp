/*
 * Parses JSON by recursive descent in a single pass over the text. Reader keeps one position that
 * its methods move forward; value picks the kind from the next character and calls array or
 * object, which call value again one level deeper. A failure at any point returns nothing and
 * passes up through the callers, so no partial tree gets out. The tree owns its strings, so the
 * text need not outlive it.
 */
#include "tools/expand/json.hpp"

#include <cstdint>
#include <utility>

#include "host/base/hex.hpp"
#include "host/base/utf8.hpp"

namespace vireo::expand {
namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::optional<Json> whole() {
    auto v = value(0);
    skip_space();
    // Only space may follow the value, so `{} x` is refused.
    if (!v || pos_ != text_.size()) return std::nullopt;
    return v;
  }

 private:
  void skip_space() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' ||
                                   text_[pos_] == '\r' || text_[pos_] == '\t')) {
      ++pos_;
    }
  }

  bool eat(char c) {
    skip_space();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  // Matches a prefix and skips no space first. In `nullx` it takes `null`, and the leftover `x` is
  // refused by whoever reads next.
  bool word(std::string_view w) {
    if (text_.substr(pos_, w.size()) != w) return false;
    pos_ += w.size();
    return true;
  }

  std::optional<Json> value(size_t depth) {
    // The outermost value is at depth 0, so a value inside 128 arrays is still read and one inside
    // 129 is refused.
    if (depth > max_json_depth) return std::nullopt;
    skip_space();
    if (pos_ == text_.size()) return std::nullopt;
    Json v;
    char c = text_[pos_];
    if (c == '{') return object(depth);
    if (c == '[') return array(depth);
    if (c == '"') {
      auto s = string();
      if (!s) return std::nullopt;
      v.kind = Json::Kind::String;
      v.text = std::move(*s);
    } else if (word("null")) {
      v.kind = Json::Kind::Null;
    } else if (word("true")) {
      v.kind = Json::Kind::Bool;
      v.boolean = true;
    } else if (word("false")) {
      v.kind = Json::Kind::Bool;
    } else {
      size_t start = pos_;
      while (pos_ < text_.size() &&
             std::string_view("+-.0123456789eE").find(text_[pos_]) != std::string_view::npos) {
        ++pos_;
      }
      // Nothing was consumed, so no value starts here. This is also what refuses `[1,]`: after the
      // comma, value meets the `]`.
      if (pos_ == start) return std::nullopt;
      v.kind = Json::Kind::Number;
      v.text = std::string(text_.substr(start, pos_ - start));
    }
    return v;
  }

  std::optional<Json> array(size_t depth) {
    Json v;
    v.kind = Json::Kind::Array;
    // value has only looked at the bracket, so it is stepped over here. The empty array is handled
    // before the loop, which demands an item on every pass.
    ++pos_;
    if (eat(']')) return v;
    do {
      auto item = value(depth + 1);
      if (!item) return std::nullopt;
      v.items.push_back(std::move(*item));
    } while (eat(','));
    if (!eat(']')) return std::nullopt;
    return v;
  }

  std::optional<Json> object(size_t depth) {
    Json v;
    v.kind = Json::Kind::Object;
    ++pos_;
    if (eat('}')) return v;
    do {
      // string expects to stand right on the quote and skips no space itself, unlike value and
      // eat.
      skip_space();
      auto key = string();
      if (!key || !eat(':')) return std::nullopt;
      auto member = value(depth + 1);
      if (!member) return std::nullopt;
      // A repeated key is kept as a further member; Json::get then finds the first one.
      v.members.push_back(Json::Member{std::move(*key), std::move(*member)});
    } while (eat(','));
    if (!eat('}')) return std::nullopt;
    return v;
  }

  std::optional<uint32_t> hex4() {
    if (pos_ + 4 > text_.size()) return std::nullopt;
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) {
      int digit = hex_digit_value(text_[pos_++]);
      if (digit < 0) return std::nullopt;
      // Each digit shifts the earlier ones up by four bits, so `00e9` gives 0xE9.
      n = n << 4 | uint32_t(digit);
    }
    return n;
  }

  // \uD83D\uDE00 is one character written as its UTF-16 surrogates.
  std::optional<uint32_t> code_point() {
    auto high = hex4();
    if (!high || *high < 0xD800 || *high > 0xDFFF) return high;
    if (*high > 0xDBFF || !word("\\u")) return std::nullopt;
    auto low = hex4();
    if (!low || *low < 0xDC00 || *low > 0xDFFF) return std::nullopt;
    return 0x10000 + ((*high - 0xD800) << 10) + (*low - 0xDC00);
  }

  std::optional<std::string> string() {
    if (pos_ == text_.size() || text_[pos_] != '"') return std::nullopt;
    ++pos_;
    std::string out;
    while (pos_ < text_.size()) {
      char c = text_[pos_++];
      if (c == '"') return out;
      // Control characters must be escaped in JSON. The cast matters where char is signed: bytes
      // of a multi-byte UTF-8 character would be negative there and be refused as well.
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ == text_.size()) return std::nullopt;
      char e = text_[pos_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          auto cp = code_point();
          if (!cp) return std::nullopt;
          String utf8;
          append_utf8(utf8, static_cast<char32_t>(*cp));
          out += utf8;
          break;
        }
        default:
          return std::nullopt;
      }
    }
    // The text ended before the closing quote.
    return std::nullopt;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

// The members are searched in order, and values that are not objects have none. The pointer leads
// into this tree, so it is valid only while the tree lives and its members are not changed.
const Json* Json::get(std::string_view key) const {
  for (const Member& m : members) {
    if (m.key == key) return &m.value;
  }
  return nullptr;
}

std::optional<Json> parse_json(std::string_view text) { return Reader(text).whole(); }

}  // namespace vireo::expand
