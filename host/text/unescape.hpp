// The value of a string literal's text, for the readers of host/syntax.
#pragma once

#include "host/base/option.hpp"
#include "host/base/str.hpp"
#include "host/base/string.hpp"

namespace vireo::lexing {

// The text between the quotes of a (non-raw) string literal with its escapes
// resolved, by the same rules the lexer checks them with. Nothing when an
// escape does not decode to text: a surrogate, a code point past U+10FFFF,
// an unknown or cut-off escape. The compiler reports those itself but still
// hands the token on, and an editor's host may not check at all.
Option<String> unescape_string(Str body);

}  // namespace vireo::lexing
