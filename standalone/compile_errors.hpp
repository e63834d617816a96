// The `::core::compile_error! { "message" }` invocations that the macros
// emit at the top level of their output.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/tokens/token.hpp"

namespace vireo::standalone {

struct CompileError {
  std::string message;
  Span start;  // the path's
  Span end;    // the braces'
  // The invocation's top-level trees in the output, [first, last): what is
  // left around them is the output without its errors.
  size_t first = 0;
  size_t last = 0;
};

std::vector<CompileError> compile_errors(const TokenStream& output);

}  // namespace vireo::standalone
