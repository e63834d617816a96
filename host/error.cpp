/*
 * Builds syntax errors from one span, a stream or a pair of trees, and renders them as a macro
 * call that makes the Rust compiler report the message.
 */
#include "host/error.hpp"

#include "host/quote.hpp"
#include "host/result_errors.hpp"

namespace vireo {

SyntaxError SyntaxError::at(Span span, String message) {
  return SyntaxError{vireo::move(message), span, span};
}

SyntaxError SyntaxError::over(const TokenStream& tokens, String message) {
  if (tokens.empty()) return at(Span::call_site(), vireo::move(message));
  return SyntaxError{vireo::move(message), tokens.begin()->span, tokens.back().span};
}

// `last` is the final tree itself, not one past it; both pointers are read, so the range holds at
// least one tree.
SyntaxError SyntaxError::over(const TokenTree* first, const TokenTree* last, String message) {
  return SyntaxError{vireo::move(message), first->span, last->span};
}

TokenStream SyntaxError::to_compile_error() const {
  Quote q(start);
  q.punct("::").ident("core").punct("::").ident("compile_error").punct("!");
  q.at(end).group(Delimiter::Brace, [&](Quote& in) { in.string(message); });
  return vireo::move(q).take();
}

}  // namespace vireo

VIREO_RESULT_ERROR(vireo::SyntaxError)
VIREO_RESULT_ERROR(vireo::String)
VIREO_RESULT_ERROR(vireo::Str)
