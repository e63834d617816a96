// Helpers for the entry attributes' tests: an expansion taken apart into the
// emitted function and the compile errors that follow it.
#pragma once

#include <string>
#include <vector>

#include "host/standalone/standalone_host.hpp"
#include "host/token.hpp"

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

// Finds every `::core::compile_error! { "..." }` at the top level.
inline TakenApart take_apart(const standalone::Host& host, const TokenStream& out) {
  TakenApart parts;
  const char* shape[] = {":", ":", "core", ":", ":", "compile_error", "!"};
  for (size_t i = 0; i < out.size(); ++i) {
    bool matches = i + 7 < out.size() && out[i + 7].is_group(Delimiter::Brace);
    for (size_t k = 0; matches && k < 7; ++k) {
      const TokenTree& t = out[i + k];
      matches = t.is_punct() ? std::string(1, t.ch) == shape[k] : t.text == shape[k];
    }
    if (!matches) {
      parts.function.push(out[i]);
      continue;
    }
    std::string literal(out[i + 7].stream()[0].text);
    std::string message;
    for (size_t k = 1; k + 1 < literal.size(); ++k) {
      if (literal[k] == '\\') ++k;  // the messages hold only \" and \\ escapes
      message += literal[k];
    }
    parts.errors.push_back({message, host.where(out[i].span), host.where(out[i + 7].span)});
    i += 7;
  }
  return parts;
}

// The function's body group: the last brace group at the top level.
inline const TokenTree* body_group(const TokenStream& function) {
  const TokenTree* body = nullptr;
  for (const TokenTree& t : function) {
    if (t.is_group(Delimiter::Brace)) body = &t;
  }
  return body;
}

// The text of the guarded runtime block's contents: `return ... ;`.
inline std::string runtime_text(const TokenStream& function) {
  const TokenTree* body = body_group(function);
  if (body == nullptr) return "<no body>";
  for (const TokenTree& t : body->stream()) {
    if (t.is_group(Delimiter::Brace) && !t.stream().empty() && t.stream()[0].is_ident("return")) {
      return standalone::to_text(t.stream());
    }
  }
  return "<no runtime block>";
}

}  // namespace vireo::entry::testing
