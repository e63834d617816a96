// What one macro invocation gives: a token stream, or a failure the host
// reports as the error of the invocation.
#pragma once

#include "host/base/string.hpp"
#include "host/tokens/token.hpp"

namespace vireo {

// An expansion that ends without tokens; the host reports the message as the
// error of the invocation.
struct FailedExpansion {
  String message;
};

struct Expansion {
  Expansion(TokenStream tokens) : tokens(vireo::move(tokens)) {}
  Expansion(FailedExpansion failure) : failed(true), message(vireo::move(failure.message)) {}

  TokenStream tokens;  // unless failed
  bool failed = false;
  String message;  // when failed
};

}  // namespace vireo
