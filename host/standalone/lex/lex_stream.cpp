// Source text to core-owned trees at one span. Groups are assembled with an
// explicit stack, so nesting depth costs heap, not call stack.
#include "host/standalone/lex/lex_stream.hpp"
#include "host/base/vec.hpp"

#include "host/standalone/lex/lexer.hpp"

namespace vireo {
namespace {

struct OpenGroup {
  Delimiter delimiter;
  TokenStream trees;
};

// Only idents, literals and puncts may come here: `build` takes Open and Close itself, so the
// default case means a punct.
TokenTree leaf(const Lexeme& l, Span span) {
  switch (l.kind) {
    case LexemeKind::Ident:
      return TokenTree::ident(l.text, span);
    case LexemeKind::Literal:
      return TokenTree::literal(l.text, span);
    default:
      return TokenTree::punct(l.ch, l.spacing, span);
  }
}

// The lexer has already checked that the delimiters balance.
TokenStream build(const Vec<Lexeme>& lexemes, Span span) {
  Vec<OpenGroup> stack(1);
  for (const Lexeme& l : lexemes) {
    if (l.kind == LexemeKind::Open) {
      stack.push_back(OpenGroup{l.delimiter, {}});
    } else if (l.kind == LexemeKind::Close) {
      OpenGroup done = std::move(stack.back());
      stack.pop_back();
      stack.back().trees.push(TokenTree::group(done.delimiter, std::move(done.trees), span));
    } else {
      stack.back().trees.push(leaf(l, span));
    }
  }
  return std::move(stack.front().trees);
}

}  // namespace

Result<TokenStream> lex_at(Str text, Span span) {
  LexResult lexed = lex(text);
  // The lexer's own error position is dropped; only its message is kept, reported at the caller's
  // `span`.
  if (!lexed.ok()) return SyntaxError::at(span, lexed.error().message);
  return build(lexed->lexemes, span);
}

}  // namespace vireo
