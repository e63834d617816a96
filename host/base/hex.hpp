// Hexadecimal digits, read and written: for escapes, integer literals and
// the texts that show a byte or a code point.
#pragma once

#include <cstdint>

#include "host/base/string.hpp"

namespace vireo {

// The value of a hex digit of either case, or -1. Inline: the lexer asks
// it of every digit of a hex literal.
constexpr int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  char lower = static_cast<char>(c | 0x20);
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

// `value` in lower-case hex digits, without leading zeros beyond `width`
// digits (at most 8).
void append_hex(String& out, uint32_t value, unsigned width = 1);

// The escape `\u{...}` of a code point, as Rust writes it in literals.
void append_unicode_escape(String& out, uint32_t code_point);

}  // namespace vireo
