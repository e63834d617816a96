#include "host/base/str.hpp"
// The parts of a numeric literal's text: `0x1f_u8` is base 16, digits
// `1f_`, suffix `u8`.
#pragma once

namespace vireo {

struct NumberParts {
  unsigned base = 10;
  Str digits;             // after the radix prefix, `_` still in
  Str suffix;             // `u8`, `f32`, `usize`; empty when none
  bool is_float = false;  // a `.`, an exponent, or an `f32`/`f64` suffix
};

// Splits the text of a literal that starts with a digit.
NumberParts split_number(Str text);

}  // namespace vireo
