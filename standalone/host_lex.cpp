// Source text into the host's own trees, one span per token. The lexer hands
// its lexemes over in runs, so a large file holds only its nodes.
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "standalone/host_state.hpp"
#include "standalone/lex/lexer.hpp"

namespace vireo::standalone {
namespace {

// Children wait on one stack until their group closes; then they move to
// State::children as one run.
class NodeBuilder final : public LexemeSink {
 public:
  NodeBuilder(Host::State& state, std::string_view text) : state_(state), text_(text) {}

  void take(const Lexeme* lexemes, size_t count) override {
    for (size_t i = 0; i < count; ++i) add(lexemes[i]);
  }
  std::vector<uint32_t> top() { return std::move(pending_); }

 private:
  void add(const Lexeme& l);
  uint32_t text_address(std::string_view text);

  Host::State& state_;
  std::string_view text_;
  uint32_t text_base_ = 0;         // the address of text_, once asked for
  std::vector<uint32_t> pending_;  // children of the open groups, innermost last
  struct Open {
    uint32_t handle;
    size_t first_child;  // in pending_
  };
  std::vector<Open> open_;
};

// A token's own bytes are viewed in place; made texts (NFC, CRLF, doc) are
// copied, as the lexer keeps them only while it runs.
uint32_t NodeBuilder::text_address(std::string_view text) {
  if (text.data() >= text_.data() && text.data() + text.size() <= text_.data() + text_.size()) {
    if (text_base_ == 0) text_base_ = state_.texts.view(text_);
    return text_base_ + static_cast<uint32_t>(text.data() - text_.data());
  }
  return state_.texts.copy(text);
}

void NodeBuilder::add(const Lexeme& l) {
  if (l.kind == LexemeKind::Close) {
    Open done = open_.back();
    open_.pop_back();
    Node& group = state_.nodes[done.handle];
    group.first = static_cast<uint32_t>(state_.children.size());
    group.count = static_cast<uint32_t>(pending_.size() - done.first_child);
    auto children = pending_.begin() + static_cast<std::ptrdiff_t>(done.first_child);
    state_.children.insert(state_.children.end(), children, pending_.end());
    pending_.erase(children, pending_.end());
    SpanInfo& span = state_.spans[group.span];
    span.length = l.offset + l.length - span.offset;
    return;
  }
  Node n;
  n.span = static_cast<uint32_t>(state_.spans.size());
  state_.spans.push_back(SpanInfo{l.offset, l.length});
  switch (l.kind) {
    case LexemeKind::Open:
      n.tag = VIREO_GROUP;
      n.delimiter = static_cast<uint8_t>(l.delimiter);
      break;
    case LexemeKind::Ident:
    case LexemeKind::Literal:
      n.tag = l.kind == LexemeKind::Ident ? VIREO_IDENT : VIREO_LITERAL;
      n.first = text_address(l.text);
      n.count = static_cast<uint32_t>(l.text.size());
      break;
    default:
      n.tag = VIREO_PUNCT;
      n.ch = static_cast<uint8_t>(l.ch);
      n.spacing = l.spacing == Spacing::Joint ? VIREO_JOINT : VIREO_ALONE;
      break;
  }
  auto handle = static_cast<uint32_t>(state_.nodes.size());
  state_.nodes.push_back(n);
  pending_.push_back(handle);
  if (l.kind == LexemeKind::Open) open_.push_back(Open{handle, pending_.size()});
}

template <class T>
void make_room(std::vector<T>& v, size_t more) {
  size_t need = v.size() + more;
  if (need > v.capacity()) v.reserve(std::max(need, 2 * v.capacity()));
}

// A file's lexemes are handed over as they are made, a fragment's at once.
Result<Unit, LexError> lex_to(NodeBuilder& builder, std::string_view text, bool file,
                              Edition edition) {
  if (file) return lex_file_into(text, edition, builder);
  VIREO_TRY(Lexed lexed, lex(text, edition));
  builder.take(lexed.lexemes.data(), lexed.lexemes.size());
  return Unit{};
}

}  // namespace

std::vector<uint32_t> lex_into(Host::State& state, std::string_view text, std::string_view origin,
                               bool file, Edition edition) {
  state.sources.push_back(
      SpanSource{static_cast<uint32_t>(state.spans.size()), std::string(origin), text, {}});
  // Room for the likeliest count: untouched capacity costs no memory, while
  // growing past it would copy.
  make_room(state.nodes, text.size() / 3);
  make_room(state.spans, text.size() / 3);
  make_room(state.children, text.size() / 3);
  NodeBuilder builder(state, text);
  Result<Unit, LexError> lexed = lex_to(builder, text, file, edition);
  if (!lexed.ok()) {
    const LexError& e = lexed.error();
    throw std::runtime_error(std::to_string(e.line) + ":" + std::to_string(e.column) + ": " +
                             std::string(e.message));
  }
  return builder.top();
}

}  // namespace vireo::standalone
