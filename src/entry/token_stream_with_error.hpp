// Output followed by the one compile error that explains what went wrong.
#pragma once

#include "host/tokens/error.hpp"
#include "host/tokens/token.hpp"

namespace vireo::entry {

// `tokens` then `::core::compile_error! { "message" }` for `error`.
TokenStream token_stream_with_error(TokenStream tokens, SyntaxError error);

}  // namespace vireo::entry
