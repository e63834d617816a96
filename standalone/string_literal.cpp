#include "standalone/string_literal.hpp"

#include "host/base/hex.hpp"
#include "host/base/search.hpp"
#include "host/base/utf8.hpp"

namespace vireo::standalone {
namespace {

// Both ends are inclusive; the binary search needs the ranges in ascending order.
struct Range {
  char32_t lo, hi;
};

// From the toolchain's own `char::escape_debug` (tools/gen_debug_escapes.rs).
constexpr Range debug_escaped[] = {
#define VIREO_DEBUG_ESCAPED(lo, hi) {lo, hi},
#include "standalone/debug_escapes.def"
#undef VIREO_DEBUG_ESCAPED
};

bool is_debug_escaped(char32_t c) {
  if (c < 0x80) return c < 0x20 || c == 0x7f;
  const Range* end = debug_escaped + sizeof debug_escaped / sizeof debug_escaped[0];
  // Finds the first range starting past c, so only the range before it can hold c.
  const Range* it =
      upper_bound(debug_escaped, end, c, [](char32_t v, const Range& r) { return v < r.lo; });
  return it != debug_escaped && c <= it[-1].hi;
}

}  // namespace

const char* short_escape(char32_t c, Quotes quotes) {
  switch (c) {
    case '\0':
      return "\\0";
    case '\t':
      return "\\t";
    case '\r':
      return "\\r";
    case '\n':
      return "\\n";
    case '\\':
      return "\\\\";
    case '"':
      return "\\\"";
    case '\'':
      return quotes == Quotes::Both ? "\\'" : nullptr;
    default:
      return nullptr;
  }
}

std::string escape_text(std::string_view text, Quotes quotes) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    Decoded d = decode_utf8(text, i);
    if (const char* e = short_escape(d.ch, quotes)) {
      out += e;
    } else if (is_debug_escaped(d.ch)) {
      String escape;
      append_unicode_escape(escape, d.ch);
      out += escape;
    } else {
      out.append(text.substr(i, d.len));
    }
    i += d.len;
  }
  return out;
}

std::string string_literal_text(std::string_view value) {
  return "\"" + escape_text(value, Quotes::Double) + "\"";
}

std::string source_text(const TokenTree& t) {
  // Other literals already hold source text; escaping them again would double their backslashes.
  if (t.is_literal() && t.make == LiteralMake::String) return string_literal_text(t.text);
  return std::string(t.text);
}

}  // namespace vireo::standalone
