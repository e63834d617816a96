/*
 * Builds syntax errors whose two spans mark the first and last tree concerned, or the same place
 * twice.
 */
#include "host/tokens/error.hpp"

#include "host/tokens/result_errors.hpp"

namespace vireo {

SyntaxError SyntaxError::at(Span span, String message) {
  return SyntaxError{vireo::move(message), span, span};
}

SyntaxError SyntaxError::over(const TokenStream& tokens, String message) {
  if (tokens.empty()) return at(Span::call_site(), vireo::move(message));
  return SyntaxError{vireo::move(message), tokens.begin()->span, tokens.back().span};
}

// Both pointers are read, so neither may be null, and `last` is the final tree, not one past it.
SyntaxError SyntaxError::over(const TokenTree* first, const TokenTree* last, String message) {
  return SyntaxError{vireo::move(message), first->span, last->span};
}

}  // namespace vireo

VIREO_RESULT_ERROR(vireo::SyntaxError)
VIREO_RESULT_ERROR(vireo::String)
VIREO_RESULT_ERROR(vireo::Str)
