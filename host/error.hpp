// The syntax error value: one message from a start span to an end span.
#pragma once

#include <string>

#include "host/token.hpp"

namespace vireo {

struct SyntaxError {
  std::string message;
  Span start;
  Span end;

  static SyntaxError at(Span span, std::string message);
  // From the first top-level tree of `tokens` to the last; the call site
  // when there are none.
  static SyntaxError over(const TokenStream& tokens, std::string message);
  static SyntaxError over(const TokenTree* first, const TokenTree* last, std::string message);

  // `::core::compile_error! { "message" }`: the path and `!` at `start`, the
  // braces and the literal at `end`.
  TokenStream to_compile_error() const;
};

}  // namespace vireo
