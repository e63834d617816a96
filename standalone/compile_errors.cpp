/*
 * Walks the output's top-level trees once, left to right, and collects the invocations whose
 * braces hold a single string literal.
 */
#include "standalone/compile_errors.hpp"

#include <optional>
#include <utility>

#include "host/syntax/cursor.hpp"
#include "host/syntax/literal.hpp"

namespace vireo::standalone {
namespace {

// :: core :: compile_error ! { "message" }
// ^~ start                   ^~~~~~~~~~~~~ end
std::optional<CompileError> read_compile_error(Cursor& c) {
  const TokenTree* path = c.punct("::");
  if (path == nullptr || !c.keyword("core") || !c.punct("::") || !c.keyword("compile_error") ||
      !c.punct("!") || !c.peek_group(Delimiter::Brace)) {
    return std::nullopt;
  }
  const TokenTree& braces = c.next();
  Option<Lit> lit = single_lit(braces.stream());
  Option<String> message = lit ? string_value(*lit) : Option<String>();
  if (!message) return std::nullopt;
  return CompileError{std::string(*message), path->span, braces.span};
}

}  // namespace

std::vector<CompileError> compile_errors(const TokenStream& output) {
  std::vector<CompileError> found;
  Cursor c = Cursor::over(output);
  while (!c.eof()) {
    // Matching runs on a copy, since a failed match may already have moved past some trees; `c`
    // then steps on by just one.
    Cursor at = c;
    if (auto e = read_compile_error(at)) {
      // Each `::` is two punct trees, so an invocation that starts at tree 2 gets first 2 and last
      // 10.
      e->first = static_cast<size_t>(c.ptr - output.begin());
      e->last = static_cast<size_t>(at.ptr - output.begin());
      found.push_back(std::move(*e));
      c = at;
    } else {
      c.next();
    }
  }
  return found;
}

}  // namespace vireo::standalone
