// Escapes inside quoted literals, checked as the compiler checks them: the
// core's one escape decoder, for the lexer and for unescape.hpp, through
// which the readers reach it.
#pragma once

#include "host/text/scanner.hpp"
#include "host/tokens/result.hpp"

namespace vireo::lexing {

// What an escape stands for; `no_char` for a string's line continuation.
inline constexpr char32_t no_char = 0xffffffff;

// Reads one escape at the scanner's `\`, for a literal of `kind`.
Result<char32_t, LexError> lex_escape(Scanner& s, QuoteKind kind);

}  // namespace vireo::lexing
