/*
 * Writes the path and `!` with the builder at the error's start, then moves it to the end for the
 * braced message.
 */
#include "host/quote/compile_error.hpp"

#include "host/quote/quote.hpp"

namespace vireo {

TokenStream compile_error(const SyntaxError& error) {
  Quote q(error.start);
  q.punct("::").ident("core").punct("::").ident("compile_error").punct("!");
  TokenStream message;
  message.push(TokenTree::string_literal(error.message, error.end));
  q.at(error.end).group(Delimiter::Brace, vireo::move(message));
  return vireo::move(q).take();
}

}  // namespace vireo
