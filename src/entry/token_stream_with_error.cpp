/*
 * Appends the rendered error after the given tokens, so the output keeps both.
 */
#include "src/entry/token_stream_with_error.hpp"

#include "host/quote/compile_error.hpp"

namespace vireo::entry {

TokenStream token_stream_with_error(TokenStream tokens, SyntaxError error) {
  tokens.append(compile_error(error));
  return tokens;
}

}  // namespace vireo::entry
