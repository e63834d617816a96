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
Node make_node(Host::State& state, const TokenTree& t) {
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
  return n;
}

// The node of a tree that is already the host's, at the tree's span: a
// group or literal keeps its handle through with_span, so one re-spanned
// since is its node at the new span, sharing the children.
Node host_node(const Host::State& state, const TokenTree& t) {
  if (t.host >= state.nodes.size()) throw std::invalid_argument("a handle that is not this host's");
  Node n = state.nodes[t.host];
  if (n.span == t.span.id) return n;
  if (t.span.id >= state.spans.size())
    throw std::invalid_argument("a span that is not this host's");
  n.span = t.span.id;
  return n;
}

uint32_t add_node(Host::State& state, const Node& n) {
  state.nodes.push_back(n);
  return static_cast<uint32_t>(state.nodes.size() - 1);
}

// The nodes of the trees walked, each group's children gathered while the
// walk is inside it; a group's own node is the last of its parent's.
struct Adopt {
  Host::State& state;
  uint32_t root;
  std::vector<std::vector<Node>> open;  // the children of each group the walk is in

  WalkStep tree(const TokenTree& t, WalkLevel&, size_t) {
    bool fresh = t.host == no_host;
    open.back().push_back(fresh ? make_node(state, t) : host_node(state, t));
    if (!fresh || !t.is_group()) return WalkStep::Over;
    open.emplace_back();
    return WalkStep::Into;
  }
  void leave(const TokenTree&, WalkLevel&) { close(); }
  // The innermost group's children become one run of State::nodes.
  void close() {
    std::vector<Node> done = std::move(open.back());
    open.pop_back();
    auto first = static_cast<uint32_t>(state.nodes.size());
    state.nodes.insert(state.nodes.end(), done.begin(), done.end());
    Node& group = open.empty() ? state.nodes[root] : open.back().back();
    group.first = first;
    group.count = static_cast<uint32_t>(done.size());
  }
};

}  // namespace

// Iterative, so that a tree 100,000 groups deep adopts in constant stack.
uint32_t adopt_tree(Host::State& state, const TokenTree& root) {
  if (root.host != no_host) {
    Node n = host_node(state, root);
    return n.span == state.nodes[root.host].span ? root.host : add_node(state, n);
  }
  uint32_t top = add_node(state, make_node(state, root));
  if (!root.is_group()) return top;
  Adopt adopt{state, top, {}};
  adopt.open.emplace_back();
  walk_trees<std::vector>(root.stream(), adopt);
  adopt.close();
  return top;
}

}  // namespace vireo::standalone
