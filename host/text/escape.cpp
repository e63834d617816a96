#include "host/text/escape.hpp"

#include "host/base/hex.hpp"
#include "host/base/string.hpp"

namespace vireo::lexing {
namespace {

String char_text(const Scanner& s) {
  String out;
  append_utf8(out, s.peek_char());
  return out;
}

bool is_byte_kind(QuoteKind k) { return k == QuoteKind::Byte || k == QuoteKind::ByteStr; }

// `\x7f`: exactly two hex digits; above 0x7f only where bytes are meant.
Result<char32_t, LexError> lex_hex_escape(Scanner& s, Mark at, QuoteKind kind) {
  int value = 0;
  for (int i = 0; i < 2; ++i) {
    char c = s.peek();
    // A quote or the end of the text means the digits ran out, which is reported at the backslash;
    // any other non-digit is reported where it stands.
    if (c == '\'' || c == '"' || s.at_end())
      return Scanner::error(at, LexMessage::short_hex_escape);
    int d = hex_digit_value(c);
    if (d < 0) return s.error_here(LexMessage::bad_hex_escape, char_text(s));
    value = value * 16 + d;
    s.advance(1);
  }
  bool bytes = is_byte_kind(kind) || kind == QuoteKind::CStr;
  // `\x7f` gives 7 * 16 + 15 = 127, the most a char or string takes; `\xff`, 255, needs a byte or
  // C string literal.
  if (value > 0x7f && !bytes) return Scanner::error(at, LexMessage::out_of_range_hex_escape);
  return static_cast<char32_t>(value);
}

// `\u{1F600}`: one to six hex digits with `_` after the first, a scalar
// value.
Result<char32_t, LexError> lex_unicode_escape(Scanner& s, Mark at) {
  if (s.peek() != '{') return Scanner::error(at, LexMessage::no_brace_unicode_escape);
  s.advance(1);
  if (s.peek() == '_') return s.error_here(LexMessage::leading_underscore_unicode_escape);
  uint32_t value = 0;
  int digits = 0;
  while (s.peek() != '}') {
    char c = s.peek();
    if (s.at_end() || c == '\'' || c == '"')
      return Scanner::error(at, LexMessage::unclosed_unicode_escape);
    int d = hex_digit_value(c);
    if (c != '_' && d < 0) return s.error_here(LexMessage::bad_unicode_escape, char_text(s));
    // Six digits fill 24 bits, so stopping at the seventh keeps `value` from overflowing before
    // its range is checked.
    if (c != '_' && ++digits > 6) return Scanner::error(at, LexMessage::overlong_unicode_escape);
    if (c != '_') value = value * 16 + static_cast<uint32_t>(d);
    s.advance(1);
  }
  s.advance(1);
  if (digits == 0) return Scanner::error(at, LexMessage::empty_unicode_escape);
  if (value > 0x10ffff) return Scanner::error(at, LexMessage::out_of_range_unicode_escape);
  if (value >= 0xd800 && value <= 0xdfff) {
    return Scanner::error(at, LexMessage::surrogate_unicode_escape);
  }
  return static_cast<char32_t>(value);
}

// `\` at the end of a line in a string: the line break and the whitespace
// after it are not part of the value.
char32_t skip_continuation(Scanner& s) {
  while (s.peek() == ' ' || s.peek() == '\t' || s.peek() == '\n' || s.peek() == '\r') {
    s.advance(1);
  }
  return no_char;
}

}  // namespace

Result<char32_t, LexError> lex_escape(Scanner& s, QuoteKind kind) {
  Mark at = s.mark();
  s.advance(1);
  char c = s.peek();
  bool in_string = kind != QuoteKind::Char && kind != QuoteKind::Byte;
  switch (c) {
    case 'n':
      s.advance(1);
      return U'\n';
    case 'r':
      s.advance(1);
      return U'\r';
    case 't':
      s.advance(1);
      return U'\t';
    case '0':
      s.advance(1);
      return U'\0';
    case '\\':
    case '\'':
    case '"':
      s.advance(1);
      return static_cast<char32_t>(c);
    case 'x':
      s.advance(1);
      return lex_hex_escape(s, at, kind);
    case 'u':
      if (is_byte_kind(kind)) return Scanner::error(at, LexMessage::unicode_escape_in_byte);
      s.advance(1);
      return lex_unicode_escape(s, at);
    case '\n':
      if (in_string) return skip_continuation(s);
      return Scanner::error(at, LexMessage::unknown_escape, "\\n");
    case '\r':
      // A carriage return continues a line only as part of `\r\n`; alone it is an unknown escape.
      if (in_string && s.peek(1) == '\n') return skip_continuation(s);
      return Scanner::error(at, LexMessage::unknown_escape, "\\r");
    default:
      return Scanner::error(at, LexMessage::unknown_escape, char_text(s));
  }
}

}  // namespace vireo::lexing
