// The `::core::compile_error! { "message" }` invocations that the macros
// emit at the top level of their output.
#pragma once

#include <string>
#include <vector>

#include "host/token.hpp"

namespace vireo::expand {

struct CompileError {
  std::string message;
  Span start;  // the path's
  Span end;    // the braces'
};

std::vector<CompileError> compile_errors(const TokenStream& output);

}  // namespace vireo::expand
