/*
 * Checks, decodes and encodes UTF-8. The validator skips plain ASCII quickly and hands each other
 * lead byte to a strict check of the whole sequence. The decoder repeats none of those checks, so
 * text has to pass the validator before it is decoded.
 */
#include "host/base/utf8.hpp"

#include <cstring>

namespace vireo {
namespace {

// Length of the well-formed sequence starting at `i`, or 0.
size_t sequence_length(Str t, size_t i) {
  auto at = [&](size_t k) { return static_cast<unsigned char>(t[i + k]); };
  unsigned char b = at(0);
  // Bytes 0x80 to 0xc1 cannot start a character: they are continuation bytes, or leads that could
  // only make overlong two-byte forms.
  size_t need = b < 0x80 ? 1 : b < 0xc2 ? 0 : b < 0xe0 ? 2 : b < 0xf0 ? 3 : b < 0xf5 ? 4 : 0;
  // Must come before the reads below, which would otherwise run past the end of a truncated
  // sequence.
  if (need == 0 || i + need > t.size()) return 0;
  for (size_t k = 1; k < need; ++k) {
    if (!is_continuation(at(k))) return 0;
  }
  // Overlong forms, surrogates and code points past U+10FFFF.
  if (b == 0xe0 && at(1) < 0xa0) return 0;
  if (b == 0xed && at(1) >= 0xa0) return 0;
  if (b == 0xf0 && at(1) < 0x90) return 0;
  if (b == 0xf4 && at(1) >= 0x90) return 0;
  return need;
}

}  // namespace

Decoded decode_utf8(Str t, size_t pos) {
  auto b = static_cast<unsigned char>(t[pos]);
  if (b < 0x80) return {b, 1};
  uint32_t len = b < 0xe0 ? 2 : b < 0xf0 ? 3 : 4;
  // The shift leaves the payload bits of the lead byte: 0x1f for two bytes, 0x0f for three, 0x07
  // for four.
  char32_t c = b & (0x7f >> len);
  for (uint32_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(t[pos + k]) & 0x3f);
  return {c, len};
}

size_t first_invalid_utf8(Str t) {
  size_t i = 0;
  while (i < t.size()) {
    // Source is mostly ASCII: eight bytes at a time while no high bit is set.
    uint64_t word;
    // The copy allows an unaligned read, and the mask is the same in each byte, so byte order does
    // not matter.
    if (i + 8 <= t.size() &&
        (std::memcpy(&word, t.data() + i, 8), (word & 0x8080808080808080u) == 0)) {
      i += 8;
      continue;
    }
    if (static_cast<unsigned char>(t[i]) < 0x80) {
      ++i;
      continue;
    }
    size_t n = sequence_length(t, i);
    if (n == 0) return i;
    i += n;
  }
  return t.size();
}

void append_utf8(String& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    // U+20AC, for example, becomes 0xe2 0x82 0xac.
    out += static_cast<char>(0xe0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
}

}  // namespace vireo
