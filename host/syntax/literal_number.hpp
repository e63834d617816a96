// The parts of a numeric literal's text: `0x1f_u8` is base 16, digits
// `1f_`, suffix `u8`.
#pragma once

#include <string_view>

namespace vireo {

struct NumberParts {
  unsigned base = 10;
  std::string_view digits;  // after the radix prefix, `_` still in
  std::string_view suffix;  // `u8`, `f32`, `usize`; empty when none
  bool is_float = false;    // a `.`, an exponent, or an `f32`/`f64` suffix
};

// Splits the text of a literal that starts with a digit.
NumberParts split_number(std::string_view text);

}  // namespace vireo
