#include "host/syntax/literal_number.hpp"

#include "host/base/hex.hpp"

namespace vireo {
namespace {

bool is_digit(char c, unsigned base) {
  if (base == 16) return hex_digit_value(c) >= 0;
  return c >= '0' && c <= '9';
}

unsigned radix_of(Str text) {
  if (text.size() < 2 || text[0] != '0') return 10;
  switch (text[1]) {
    case 'x':
      return 16;
    case 'o':
      return 8;
    case 'b':
      return 2;
    default:
      return 10;
  }
}

// `e`, `E` then optional sign and at least one digit (after any `_`).
size_t exponent_length(Str rest) {
  if (rest.empty() || (rest[0] != 'e' && rest[0] != 'E')) return 0;
  size_t i = 1;
  if (i < rest.size() && (rest[i] == '+' || rest[i] == '-')) ++i;
  bool digit = false;
  for (; i < rest.size() && (is_digit(rest[i], 10) || rest[i] == '_'); ++i) {
    digit = digit || rest[i] != '_';
  }
  return digit ? i : 0;
}

size_t digits_length(Str s, unsigned base) {
  size_t i = 0;
  while (i < s.size() && (is_digit(s[i], base) || s[i] == '_')) ++i;
  return i;
}

}  // namespace

// 1_000.5e-3f64
// ^~~~~~~~~~~~~ whole part, fraction, exponent, suffix. A hex literal has no
// fraction or exponent, so the `f` of `0x1f` is a digit, not a suffix.
NumberParts split_number(Str text) {
  NumberParts parts;
  parts.base = radix_of(text);
  Str body = parts.base == 10 ? text : text.substr(2);
  size_t end = digits_length(body, parts.base == 16 ? 16 : 10);
  if (parts.base == 10) {
    if (end < body.size() && body[end] == '.') {
      parts.is_float = true;
      end += 1 + digits_length(body.substr(end + 1), 10);
    }
    size_t exp = exponent_length(body.substr(end));
    parts.is_float = parts.is_float || exp > 0;
    end += exp;
  }
  parts.digits = body.substr(0, end);
  parts.suffix = body.substr(end);
  if (parts.suffix == "f32" || parts.suffix == "f64") parts.is_float = true;
  return parts;
}

}  // namespace vireo
