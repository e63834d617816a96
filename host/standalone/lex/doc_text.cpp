// The text of a doc comment as the compiler writes it into the string literal
// of `#[doc = "..."]`: each character debug-escaped on its own, so quotes,
// backslashes, controls, unprintable and combining characters are escaped
// and everything else stays as written.
#include "host/base/hex.hpp"
#include "host/standalone/lex/readers.hpp"

namespace vireo::lexing {
namespace {

void append_escaped(String& out, char32_t c) {
  switch (c) {
    case '\0':
      out += "\\0";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '"':
      out += "\\\"";
      return;
    case '\'':
      out += "\\'";
      return;
    default:
      break;
  }
  if (is_grapheme_extend(c) || !is_printable(c)) {
    append_unicode_escape(out, c);
  } else {
    append_utf8(out, c);
  }
}

}  // namespace

String escape_doc(Str text) {
  String out;
  out.reserve(text.size() + 2);
  for (size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0x20 && b < 0x7f && b != '\\' && b != '"' && b != '\'') {  // as itself
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    Decoded d = decode_utf8(text, i);
    append_escaped(out, d.ch);
    i += d.len;
  }
  return out;
}

}  // namespace vireo::lexing
