// Source text into the host's own trees, one span id per token.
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

}  // namespace

std::vector<uint32_t> lex_into(Host::State& state, std::string_view source,
                               std::string_view origin) {
  LexResult lexed = lex(source);
  if (auto* e = std::get_if<LexError>(&lexed)) {
    throw std::runtime_error(std::to_string(e->line) + ":" + std::to_string(e->column) + ": " +
                             e->message);
  }
  std::vector<uint32_t> top;
  std::vector<uint32_t> open;  // the groups being filled, innermost last
  for (const Lexeme& l : std::get<std::vector<Lexeme>>(lexed)) {
    if (l.kind == LexemeKind::Close) {
      open.pop_back();
      continue;
    }
    uint32_t span = state.add_span(l.line, l.column, origin);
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
