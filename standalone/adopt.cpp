// Ready-made core trees into the host's storage, for shapes that source text
// cannot write (invisible groups) and for generated inputs.
#include <stdexcept>
#include <vector>

#include "host/tokens/tree_walk.hpp"
#include "standalone/host_state.hpp"
#include "standalone/string_literal.hpp"

namespace vireo::standalone {
namespace {

// A node for `t` without its children.
uint32_t make_node(Host::State& state, const TokenTree& t) {
  if (t.span.id >= state.spans.size()) {
    throw std::invalid_argument("span id " + std::to_string(t.span.id) + " is not this host's");
  }
  Node n;
  n.tag = record_tag(t.kind);
  n.delimiter = static_cast<uint8_t>(t.delimiter);
  n.spacing = t.spacing == Spacing::Joint ? VIREO_JOINT : VIREO_ALONE;
  n.ch = static_cast<uint8_t>(t.ch);
  n.span = t.span.id;
  if (!t.is_group() && !t.is_punct()) {
    std::string text = source_text(t);
    n.first = state.texts.copy(text);
    n.count = static_cast<uint32_t>(text.size());
  }
  state.nodes.push_back(n);
  return static_cast<uint32_t>(state.nodes.size() - 1);
}

// The handle of a tree that is already the host's. One re-spanned since
// (a group or literal keeps its handle through with_span) becomes a copy
// at its new span, sharing the children.
uint32_t reuse(Host::State& state, const TokenTree& t) {
  if (t.host >= state.nodes.size()) throw std::invalid_argument("a handle that is not this host's");
  if (state.nodes[t.host].span == t.span.id) return t.host;
  if (t.span.id >= state.spans.size())
    throw std::invalid_argument("a span that is not this host's");
  Node copy = state.nodes[t.host];
  copy.span = t.span.id;
  state.nodes.push_back(copy);
  return static_cast<uint32_t>(state.nodes.size() - 1);
}

// The nodes of the trees walked, each group's children gathered while the
// walk is inside it.
struct Adopt {
  struct Open {
    uint32_t group;
    std::vector<uint32_t> children;
  };
  Host::State& state;
  std::vector<Open> open;

  WalkStep tree(const TokenTree& t, WalkLevel&, size_t) {
    bool fresh = t.host == no_host;
    uint32_t handle = fresh ? make_node(state, t) : reuse(state, t);
    open.back().children.push_back(handle);
    if (!fresh || !t.is_group()) return WalkStep::Over;
    open.push_back({handle, {}});
    return WalkStep::Into;
  }
  void leave(const TokenTree&, WalkLevel&) { close(); }
  // The innermost group's children become one run of State::children.
  void close() {
    Open& done = open.back();
    Node& group = state.nodes[done.group];
    group.first = static_cast<uint32_t>(state.children.size());
    group.count = static_cast<uint32_t>(done.children.size());
    state.children.insert(state.children.end(), done.children.begin(), done.children.end());
    open.pop_back();
  }
};

}  // namespace

// Iterative, so that a tree 100,000 groups deep adopts in constant stack.
uint32_t adopt_tree(Host::State& state, const TokenTree& root) {
  if (root.host != no_host) return reuse(state, root);
  uint32_t top = make_node(state, root);
  if (!root.is_group()) return top;
  Adopt adopt{state, {}};
  adopt.open.push_back({top, {}});
  walk_trees<std::vector>(root.stream(), adopt);
  adopt.close();
  return top;
}

}  // namespace vireo::standalone
