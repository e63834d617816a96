/*
 * Turns a string value into the source text of a literal, byte by byte, and gives the text of
 * other tokens unchanged.
 */
#include "host/standalone/string_literal.hpp"

#include "host/base/hex.hpp"

namespace vireo::standalone {

std::string string_literal_text(std::string_view value) {
  std::string out = "\"";
  for (size_t i = 0; i < value.size(); ++i) {
    auto c = static_cast<unsigned char>(value[i]);
    switch (c) {
      case '\0':
        out += "\\0";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '"':
        out += "\\\"";
        continue;
      default:
        break;
    }
    String escape;
    if (c < 0x20 || c == 0x7f) {
      append_unicode_escape(escape, c);
      out += escape;
    } else if (c == 0xc2 && i + 1 < value.size() &&
               static_cast<unsigned char>(value[i + 1]) < 0xa0) {
      // U+0080..U+009F, the C1 controls, are not printable either.
      append_unicode_escape(escape, static_cast<unsigned char>(value[i + 1]));
      out += escape;
      // After a C2 lead byte the second UTF-8 byte equals the code point: C2 85 is U+0085. That
      // byte is spent here; without the step it would be copied out again after its escape.
      ++i;
    } else {
      // Longer UTF-8 sequences pass through one byte at a time: `é` is C3 A9, and neither byte
      // matches a case above.
      out += static_cast<char>(c);
    }
  }
  out += '"';
  return out;
}

std::string source_text(const TokenTree& t) {
  if (t.is_literal() && t.make == LiteralMake::String) return string_literal_text(t.text);
  return std::string(t.text);
}

}  // namespace vireo::standalone
