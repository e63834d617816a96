// Placeholder until the lexer lands.
#include "host/lex/lex_stream.hpp"

namespace vireo {

Result<TokenStream> lex_at(std::string_view, Span span) {
  return SyntaxError::at(span, "not implemented yet");
}

}  // namespace vireo
