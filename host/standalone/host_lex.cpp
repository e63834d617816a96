// Source text into the host's own trees, one span id per token.
#include <algorithm>
#include <stdexcept>

#include "host/lex/lexer.hpp"
#include "host/standalone/host_state.hpp"

namespace vireo::standalone {
namespace {

uint8_t abi_delimiter(Delimiter d) { return static_cast<uint8_t>(d); }

Node leaf(const Lexeme& l, uint32_t span) {
  Node n;
  n.span = span;
  switch (l.kind) {
    case LexemeKind::Ident:
      n.tag = VIREO_IDENT;
      n.text = l.text;
      break;
    case LexemeKind::Literal:
      n.tag = VIREO_LITERAL;
      n.text = l.text;
      break;
    default:
      n.tag = VIREO_PUNCT;
      n.ch = static_cast<uint8_t>(l.ch);
      n.spacing = l.spacing == Spacing::Joint ? VIREO_JOINT : VIREO_ALONE;
      break;
  }
  return n;
}

// Bytes of source that lexeme `i` covers. A literal's text is as written,
// but never runs past the next token: a doc comment's made-up literal, or
// one whose CRs the lexer dropped.
uint32_t source_length(const std::vector<Lexeme>& lexemes, size_t i, size_t source_size) {
  const Lexeme& l = lexemes[i];
  if (l.kind == LexemeKind::Ident) return static_cast<uint32_t>(l.text.size());
  if (l.kind != LexemeKind::Literal) return 1;
  size_t limit = source_size;
  for (size_t j = i + 1; j < lexemes.size(); ++j) {
    if (lexemes[j].offset > l.offset) {
      limit = lexemes[j].offset;
      break;
    }
  }
  return static_cast<uint32_t>(std::min<size_t>(l.text.size(), limit - l.offset));
}

}  // namespace

std::vector<uint32_t> lex_into(Host::State& state, std::string_view source,
                               std::string_view origin) {
  LexResult lexed = lex(source);
  if (auto* e = std::get_if<LexError>(&lexed)) {
    throw std::runtime_error(std::to_string(e->line) + ":" + std::to_string(e->column) + ": " +
                             e->message);
  }
  const std::vector<Lexeme>& lexemes = std::get<std::vector<Lexeme>>(lexed);
  std::vector<uint32_t> top;
  std::vector<uint32_t> open;  // the groups being filled, innermost last
  for (size_t i = 0; i < lexemes.size(); ++i) {
    const Lexeme& l = lexemes[i];
    if (l.kind == LexemeKind::Close) {
      SpanInfo& group = state.spans[state.nodes[open.back()].span];
      group.length = l.offset + 1 - group.offset;
      open.pop_back();
      continue;
    }
    uint32_t span = state.add_span(l, source_length(lexemes, i, source.size()), origin);
    auto handle = static_cast<uint32_t>(state.nodes.size());
    if (l.kind == LexemeKind::Open) {
      Node group;
      group.tag = VIREO_GROUP;
      group.delimiter = abi_delimiter(l.delimiter);
      group.span = span;
      state.nodes.push_back(std::move(group));
    } else {
      state.nodes.push_back(leaf(l, span));
    }
    (open.empty() ? top : state.nodes[open.back()].children).push_back(handle);
    if (l.kind == LexemeKind::Open) open.push_back(handle);
  }
  return top;
}

}  // namespace vireo::standalone
