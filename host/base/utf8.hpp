// UTF-8: decoding, validation and encoding, for every layer that handles text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/base/str.hpp"
#include "host/base/string.hpp"

namespace vireo {

struct Decoded {
  char32_t ch;
  uint32_t len;  // bytes
};

// Decodes the character at `pos`, which must start a character of valid
// UTF-8 (see first_invalid_utf8).
Decoded decode_utf8(Str text, size_t pos);

// The byte offset of the first ill-formed sequence, or text.size().
size_t first_invalid_utf8(Str text);

void append_utf8(String& out, char32_t c);

// A byte that continues a character (10xxxxxx): columns skip it.
constexpr bool is_continuation(unsigned char b) { return (b & 0xc0) == 0x80; }

}  // namespace vireo
