// The compiler's way of writing text into a string literal, as the
// standalone host plays it: the one owner of that escape. The core keeps a
// string it makes as its value (LiteralMake::String) and hands the value
// over; the host escapes it into a literal's source text, and the lexer
// escapes a doc comment's text into its `#[doc = "..."]`, both here.
#pragma once

#include <string>
#include <string_view>

#include "host/tokens/token.hpp"

namespace vireo::standalone {

// Which quotes are escaped besides `"`: the compiler's string-literal
// constructor keeps `'` as it is; its doc comments write it `\'`.
enum class Quotes { Double, Both };

// The short escape of `c` (`\n`, `\"`, `\0`), or null when it has none.
const char* short_escape(char32_t c, Quotes quotes);

// `text` with each character as `char::escape_debug` writes it: `\0 \t \r
// \n \\ \"` (and `\'` for Quotes::Both), `\u{..}` for controls, separators
// but the space, format and unassigned code points and every combining
// (Grapheme_Extend) character; the rest as it is.
std::string escape_text(std::string_view text, Quotes quotes);

// `value` as the source text of a string literal, quotes included.
std::string string_literal_text(std::string_view value);

// The source text of an ident or literal, also of a string the core made.
std::string source_text(const TokenTree& t);

}  // namespace vireo::standalone
