/*
 * Appends the compile error behind the tokens, so that the output carries both.
 */
#include "src/entry/token_stream_with_error.hpp"

namespace vireo::entry {

TokenStream token_stream_with_error(TokenStream tokens, SyntaxError error) {
  tokens.append(error.to_compile_error());
  return tokens;
}

}  // namespace vireo::entry
