// Source text to a token stream the core owns, every token at one span.
#pragma once

#include "host/base/str.hpp"
#include "host/tokens/result.hpp"
#include "host/tokens/token.hpp"

namespace vireo {

// Lexes `text` into trees that all carry `span` (groups too, recursively).
// Text that is not a sequence of valid tokens gives an error at `span`.
Result<TokenStream> lex_at(Str text, Span span);

}  // namespace vireo
