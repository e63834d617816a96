/*
 * Nests a flat run of lexemes into token trees in one pass, on a stack with the top level at the
 * bottom and one frame per open group.
 */
#include "host/standalone/decode_text.hpp"

#include <utility>
#include <vector>

#include "host/lex/lexer.hpp"

namespace vireo::standalone {
namespace {

struct Open {
  Delimiter delimiter;
  TokenStream trees;
};

TokenTree leaf(const Lexeme& l) {
  switch (l.kind) {
    case LexemeKind::Ident:
      return TokenTree::ident(l.text, Span::call_site());
    case LexemeKind::Literal:
      return TokenTree::literal(l.text, Span::call_site());
    // Open and Close never get here, as decode_text handles them itself.
    default:
      return TokenTree::punct(l.ch, l.spacing, Span::call_site());
  }
}

}  // namespace

bool decode_text(std::string_view text, TokenStream& out) {
  LexResult lexed = lex(text);
  auto* lexemes = std::get_if<std::vector<Lexeme>>(&lexed);
  if (lexemes == nullptr) return false;
  // Groups are built with an explicit stack: the text may nest deeply.
  std::vector<Open> stack(1);
  for (const Lexeme& l : *lexemes) {
    if (l.kind == LexemeKind::Open) {
      stack.push_back({l.delimiter, {}});
    } else if (l.kind == LexemeKind::Close) {
      if (stack.size() == 1) return false;
      // Moved out before the pop, so that back() is then the parent: for `a(b)` two frames become
      // one, holding `a` and the group.
      Open done = std::move(stack.back());
      stack.pop_back();
      stack.back().trees.push(
          TokenTree::group(done.delimiter, std::move(done.trees), Span::call_site()));
    } else {
      stack.back().trees.push(leaf(l));
    }
  }
  // A group left open still has its frame here. Nothing is written to `out` before this check.
  if (stack.size() != 1) return false;
  out.append(std::move(stack.front().trees));
  return true;
}

}  // namespace vireo::standalone
