// The syntax error value: one message from a start span to an end span. The
// tokens that report it are the quote builder's (host/quote/compile_error.hpp).
#pragma once

#include "host/base/string.hpp"
#include "host/tokens/token.hpp"

namespace vireo {

struct SyntaxError {
  String message;
  Span start;
  Span end;

  static SyntaxError at(Span span, String message);
  // From the first top-level tree of `tokens` to the last; the call site
  // when there are none.
  static SyntaxError over(const TokenStream& tokens, String message);
  static SyntaxError over(const TokenTree* first, const TokenTree* last, String message);
};

}  // namespace vireo
