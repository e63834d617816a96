// The trees of a VIREO_OUT_TEXT op, as the compiler parses them: every token
// at the call site.
#pragma once

#include <string_view>

#include "host/token.hpp"

namespace vireo::standalone {

// Appends the trees of `text` to `out`; false, with `out` unchanged, when
// the text does not lex.
bool decode_text(std::string_view text, TokenStream& out);

}  // namespace vireo::standalone
