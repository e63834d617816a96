// Source text to a token stream the core owns, every token at one span.
#pragma once

#include <string_view>

#include "host/result.hpp"
#include "host/token.hpp"

namespace vireo {

// Lexes `text` into trees that all carry `span` (groups too, recursively).
// Text that is not a sequence of valid tokens gives an error at `span`.
Result<TokenStream> lex_at(std::string_view text, Span span);

}  // namespace vireo
