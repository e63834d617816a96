// The tokens of a path written inside a string, as `crate = "my_rt::rt"`
// writes one: every token at the string literal's span.
#pragma once

#include "host/base/str.hpp"
#include "host/tokens/result.hpp"
#include "host/tokens/token.hpp"

namespace vireo {

// Splits `text` into the tokens a path is made of: identifiers (raw ones
// too), lifetimes, decimal integers, punctuation and balanced groups, with
// the compiler's spacing; plain comments are whitespace, as they are to the
// compiler. Text with anything else, such as a doc comment, a quoted literal
// or a character that starts no token, fails: no path holds one in
// practice, and this way the plug-in needs no lexer of its own. Every token,
// in groups too, carries `span`.
Result<TokenStream> split_path_text(Str text, Span span);

}  // namespace vireo
