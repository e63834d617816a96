// Reserved words, and the few of them that may still start a path.
#pragma once

#include "host/base/str.hpp"
#include "host/tokens/token.hpp"

namespace vireo {

// Whether `word` is reserved (keyword.def). A raw identifier (`r#fn`) is not.
bool is_keyword(Str word);

// `self`, `super`, `crate`, `Self`: keywords that are also path segments.
bool is_path_keyword(Str word);

// An identifier that can be a path segment: not reserved, or a path
// keyword. `_` is not one.
bool is_path_segment(const TokenTree& t);

}  // namespace vireo
