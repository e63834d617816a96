// Integer and float literals, suffix included: `0x_ff_u8`, `1e-9f64`, `2.`.
#include "host/base/hex.hpp"
#include "standalone/lex/readers.hpp"

namespace vireo::lexing {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex_digit(char c) { return hex_digit_value(c) >= 0; }

// Eats digits and `_`; true when at least one digit was there.
template <class IsDigit>
bool eat_digits(Scanner& s, IsDigit is_digit_of_kind) {
  bool any = false;
  while (s.peek() == '_' || is_digit_of_kind(s.peek())) {
    any |= s.peek() != '_';
    s.advance(1);
  }
  return any;
}

// After `e`/`E`: an optional sign and the exponent's digits.
bool eat_exponent(Scanner& s) {
  s.advance(1);
  if (s.peek() == '+' || s.peek() == '-') s.advance(1);
  return eat_digits(s, is_digit);
}

// Binary and octal prefixes still take every decimal digit, so that `0b102`
// is one token with a bad digit rather than two tokens.
Result<Unit, LexError> check_digits(Str digits, unsigned base, Mark at) {
  for (char c : digits) {
    if (c != '_' && static_cast<unsigned>(c - '0') >= base) {
      return Scanner::error(at, LexMessage::invalid_digit, base == 2 ? "2" : "8");
    }
  }
  return Unit{};
}

const char* base_name(unsigned base) {
  return base == 2 ? "binary" : base == 8 ? "octal" : "hexadecimal";
}

// The fraction and exponent after the integer part. `1.foo()` and `1..2` keep
// the `.` out of the number; `1.` alone is a float.
Result<bool, LexError> lex_fraction(Scanner& s, Mark start) {
  char second = s.peek(1);
  // Offset 1 is a character boundary only after a `.`: `1` then `é` is not.
  bool dot = s.peek() == '.';
  bool dot_starts_more =
      dot && (second == '.' || (second != '\0' && is_ident_start(s.peek_char(1))));
  if (dot && !dot_starts_more) {
    s.advance(1);
    if (is_digit(s.peek())) {
      eat_digits(s, is_digit);
      if ((s.peek() | 0x20) == 'e' && !eat_exponent(s)) {
        return Scanner::error(start, LexMessage::empty_exponent);
      }
    }
    return true;
  }
  if ((s.peek() | 0x20) == 'e') {
    if (!eat_exponent(s)) return Scanner::error(start, LexMessage::empty_exponent);
    return true;
  }
  return false;
}

}  // namespace

Result<Lexeme, LexError> lex_number(Scanner& s) {
  Mark start = s.mark();
  unsigned base = 10;
  char prefix = s.peek() == '0' ? s.peek(1) : '\0';
  if (prefix == 'b' || prefix == 'o' || prefix == 'x') {
    base = prefix == 'b' ? 2 : prefix == 'o' ? 8 : 16;
    s.advance(2);
    Mark digits = s.mark();
    bool any = base == 16 ? eat_digits(s, is_hex_digit) : eat_digits(s, is_digit);
    if (!any) return Scanner::error(start, LexMessage::no_digits);
    if (base != 16) VIREO_CHECK(check_digits(s.since(digits), base, start));
  } else {
    eat_digits(s, is_digit);
  }
  VIREO_TRY(bool is_float, lex_fraction(s, start));
  if (is_float && base != 10) {
    return Scanner::error(start, LexMessage::float_base, base_name(base));
  }
  VIREO_CHECK(eat_suffix(s));
  Lexeme l = lexeme(s, LexemeKind::Literal, start);
  l.text = s.since(start);
  return l;
}

}  // namespace vireo::lexing
