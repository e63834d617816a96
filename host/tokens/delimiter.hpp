// A group's delimiter and its characters, from host/tokens/delimiter.def: the one
// map between the two, for the lexer, the template reader, the path
// splitter, the printers and the bridge.
#pragma once

#include <cstdint>

namespace vireo {

enum class Delimiter : uint8_t {
#define VIREO_DELIMITER(name, open, close, code) name,
#include "host/tokens/delimiter.def"
#undef VIREO_DELIMITER
  None,  // an invisible group
};

namespace delimiter_detail {
struct Chars {
  char open, close;
};
inline constexpr Chars chars[] = {
#define VIREO_DELIMITER(name, open, close, code) {open, close},
#include "host/tokens/delimiter.def"
#undef VIREO_DELIMITER
    {'\0', '\0'},  // None
};
}  // namespace delimiter_detail

// The character that opens (closes) a group; '\0' for an invisible one.
constexpr char open_char(Delimiter d) {
  return delimiter_detail::chars[static_cast<uint8_t>(d)].open;
}
constexpr char close_char(Delimiter d) {
  return delimiter_detail::chars[static_cast<uint8_t>(d)].close;
}

// The delimiter whose group `c` opens (closes), or None.
constexpr Delimiter opened_by(char c) {
#define VIREO_DELIMITER(name, open, close, code) \
  if (c == open) return Delimiter::name;
#include "host/tokens/delimiter.def"
#undef VIREO_DELIMITER
  return Delimiter::None;
}

constexpr Delimiter closed_by(char c) {
#define VIREO_DELIMITER(name, open, close, code) \
  if (c == close) return Delimiter::name;
#include "host/tokens/delimiter.def"
#undef VIREO_DELIMITER
  return Delimiter::None;
}

}  // namespace vireo
