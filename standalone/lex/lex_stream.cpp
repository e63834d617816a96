// Source text to core-owned trees at one span.
#include "standalone/lex/lex_stream.hpp"

#include <utility>

#include "host/tokens/nested_trees.hpp"
#include "standalone/lex/lexer.hpp"

namespace vireo {
namespace {

// Open and Close lexemes never get here, because build handles them itself, so the default case is
// left with Punct alone.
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
  NestedTrees trees;
  for (const Lexeme& l : lexemes) {
    if (l.kind == LexemeKind::Open) {
      trees.open(l.delimiter);
    } else if (l.kind == LexemeKind::Close) {
      trees.close(l.delimiter, span);
    } else {
      trees.level().push(leaf(l, span));
    }
  }
  return std::move(trees).take();
}

}  // namespace

Result<TokenStream> lex_at(Str text, Span span) {
  LexResult lexed = lex(text);
  // Only the message of the lexer's error is kept; the position it found inside `text` gives way
  // to `span`.
  if (!lexed.ok()) return SyntaxError::at(span, lexed.error().message);
  // `lexed` has to live through this call, since the lexemes' texts view `text` or the strings in
  // `lexed->made`.
  return build(lexed->lexemes, span);
}

}  // namespace vireo
