// What one macro invocation gives: a token stream, or a failure the host
// reports as the error of the invocation.
#pragma once

#include <string>
#include <variant>

#include "host/token.hpp"

namespace vireo {

// An expansion that ends without tokens; the host reports the message as the
// error of the invocation.
struct FailedExpansion {
  std::string message;
};

using Expansion = std::variant<TokenStream, FailedExpansion>;

}  // namespace vireo
