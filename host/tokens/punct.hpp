// Tests on the punctuation characters of host/tokens/punct.def.
#pragma once

#include <cstdint>

namespace vireo {

namespace punct_table {

// One bit per ASCII character, so that a test is a shift and not a search:
// the lexer and the template reader ask it for every character they read.
constexpr uint64_t bits(unsigned half) {
  uint64_t out = 0;
#define VIREO_PUNCT_CHAR(ch)                  \
  if (static_cast<unsigned>(ch) / 64 == half) \
    out |= uint64_t{1} << (static_cast<unsigned>(ch) % 64);
#include "host/tokens/punct.def"
  return out;
}
inline constexpr uint64_t low = bits(0);
inline constexpr uint64_t high = bits(1);

}  // namespace punct_table

// Whether `c` is one of the punctuation characters (an operator's piece).
constexpr bool is_punct_char(char c) {
  auto u = static_cast<unsigned char>(c);
  if (u < 64) return (punct_table::low >> u) & 1;
  return u < 128 && ((punct_table::high >> (u - 64)) & 1);
}

// Whether a punctuation token may hold `c`: the characters above and the
// `'` of a lifetime.
constexpr bool is_punct_token_char(char c) { return c == '\'' || is_punct_char(c); }

}  // namespace vireo
