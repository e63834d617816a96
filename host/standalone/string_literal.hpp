// The compiler's string-literal constructor, as the standalone host plays
// it. The core keeps a string it makes as its value (LiteralMake::String)
// and hands the value over; the host escapes it into a literal's source
// text, here, and nowhere else.
#pragma once

#include <string>
#include <string_view>

#include "host/token.hpp"

namespace vireo::standalone {

// `value` as the source text of a string literal: `\0 \t \r \n \\ \"` and
// non-printing characters as `\u{..}`; `'` and printable non-ASCII text
// stay as they are.
std::string string_literal_text(std::string_view value);

// The source text of an ident or literal, also of a string the core made.
std::string source_text(const TokenTree& t);

}  // namespace vireo::standalone
