// Helpers for the entry attributes' tests: an expansion taken apart into the
// emitted function and the compile errors that follow it.
#pragma once

#include <string>
#include <vector>

#include "host/tokens/token.hpp"
#include "standalone/compile_errors.hpp"
#include "standalone/standalone_host.hpp"

namespace vireo::entry::testing {

struct ReportedError {
  std::string message;
  std::string start;  // where() of the path
  std::string end;    // where() of the braces
};

struct TakenApart {
  TokenStream function;  // everything but the compile errors
  std::vector<ReportedError> errors;
};

// Splits off every `::core::compile_error! { "..." }` at the top level.
inline TakenApart take_apart(const standalone::Host& host, const TokenStream& out) {
  TakenApart parts;
  size_t next = 0;
  for (const standalone::CompileError& e : standalone::compile_errors(out)) {
    for (; next < e.first; ++next) parts.function.push(out[next]);
    parts.errors.push_back({e.message, host.where(e.start), host.where(e.end)});
    next = e.last;
  }
  for (; next < out.size(); ++next) parts.function.push(out[next]);
  return parts;
}

// The function's brace group: the last one at its top level.
inline const TokenTree* brace_group(const TokenStream& function) {
  const TokenTree* body = nullptr;
  for (const TokenTree& t : function) {
    if (t.is_group(Delimiter::Brace)) body = &t;
  }
  return body;
}

// The text of the guarded runtime block's contents: `return ... ;`.
inline std::string runtime_text(const TokenStream& function) {
  const TokenTree* body = brace_group(function);
  if (body == nullptr) return "<no body>";
  for (const TokenTree& t : body->stream()) {
    if (t.is_group(Delimiter::Brace) && !t.stream().empty() && t.stream()[0].is_ident("return")) {
      return standalone::to_text(t.stream());
    }
  }
  return "<no runtime block>";
}

}  // namespace vireo::entry::testing
