// Placeholder until the drivers land.
#include "src/entry/drivers.hpp"

#include "host/syntax/error.hpp"

namespace vireo::entry {

TokenStream main(TokenStream, TokenStream, bool) {
  return SyntaxError::at(Span::call_site(), "not implemented yet").to_compile_error();
}

TokenStream test(TokenStream, TokenStream, bool) {
  return SyntaxError::at(Span::call_site(), "not implemented yet").to_compile_error();
}

}  // namespace vireo::entry
