#include "host/quote/compile_error.hpp"

#include "host/quote/quote.hpp"

namespace vireo {

TokenStream compile_error(const SyntaxError& error) {
  Quote q(error.start);
  q.punct("::").ident("core").punct("::").ident("compile_error").punct("!");
  q.at(error.end).group(Delimiter::Brace, [&](Quote& in) { in.string(error.message); });
  return vireo::move(q).take();
}

}  // namespace vireo
