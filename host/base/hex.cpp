/*
 * Appends hex digits to a String, highest digit first.
 */
#include "host/base/hex.hpp"

namespace vireo {

void append_hex(String& out, uint32_t value, unsigned width) {
  unsigned digits = 1;
  while (digits < 8 && (value >> (4 * digits)) != 0) ++digits;
  // Widths above 8 count as 8, which keeps every shift below 32 bits.
  if (digits < width) digits = width < 8 ? width : 8;
  for (unsigned i = digits; i-- > 0;) out += "0123456789abcdef"[(value >> (4 * i)) & 15];
}

void append_unicode_escape(String& out, uint32_t code_point) {
  out += "\\u{";
  append_hex(out, code_point);
  out += '}';
}

}  // namespace vireo
