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
// State::nodes as one run, which is where their handles come from. So a
// group's children need no list of handles: they are the run.
class NodeBuilder final : public LexemeSink {
 public:
  NodeBuilder(Host::State& state, std::string_view text) : state_(state), text_(text) {}

  void take(const Lexeme* lexemes, size_t count) override {
    for (size_t i = 0; i < count; ++i) add(lexemes[i]);
  }
  // The top level's handles, once every group has closed.
  std::vector<uint32_t> top() {
    std::vector<uint32_t> handles(pending_.size());
    uint32_t first = move_run(0);
    for (size_t i = 0; i < handles.size(); ++i) handles[i] = first + static_cast<uint32_t>(i);
    return handles;
  }

 private:
  void add(const Lexeme& l);
  uint32_t text_address(std::string_view text);
  // Moves pending_ from `from` on to the end of State::nodes; returns the
  // handle of the first.
  uint32_t move_run(size_t from);

  Host::State& state_;
  std::string_view text_;
  uint32_t text_base_ = 0;     // the address of text_, once asked for
  std::vector<Node> pending_;  // children of the open groups, innermost last
  struct Open {
    size_t group;        // in pending_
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

uint32_t NodeBuilder::move_run(size_t from) {
  auto first = static_cast<uint32_t>(state_.nodes.size());
  auto run = pending_.begin() + static_cast<std::ptrdiff_t>(from);
  state_.nodes.insert(state_.nodes.end(), run, pending_.end());
  pending_.erase(run, pending_.end());
  return first;
}

void NodeBuilder::add(const Lexeme& l) {
  if (l.kind == LexemeKind::Close) {
    Open done = open_.back();
    open_.pop_back();
    auto count = static_cast<uint32_t>(pending_.size() - done.first_child);
    Node& group = pending_[done.group];  // before the run: erasing it moves nothing
    group.first = move_run(done.first_child);
    group.count = count;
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
  pending_.push_back(n);
  if (l.kind == LexemeKind::Open) open_.push_back(Open{pending_.size() - 1, pending_.size()});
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
