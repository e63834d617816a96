// A syntax error as a macro reports it: tokens the compiler turns into the
// error.
#pragma once

#include "host/tokens/error.hpp"
#include "host/tokens/token.hpp"

namespace vireo {

// `::core::compile_error! { "message" }`: the path and `!` at the error's
// start, the braces and the literal at its end.
TokenStream compile_error(const SyntaxError& error);

}  // namespace vireo
