// Ready-made core trees into the host's storage, for shapes that source text
// cannot write (invisible groups) and for generated inputs.
#include <stdexcept>

#include "host/standalone/host_state.hpp"
#include "host/standalone/string_literal.hpp"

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

}  // namespace

// Iterative, so that a tree 100,000 groups deep adopts in constant stack. A
// group's children become one run of State::children when it is done.
uint32_t adopt_tree(Host::State& state, const TokenTree& root) {
  if (root.host != no_host) return reuse(state, root);
  struct Frame {
    const TokenTree* next;
    const TokenTree* end;
    uint32_t group;
    std::vector<uint32_t> children;
  };
  uint32_t top = make_node(state, root);
  std::vector<Frame> stack;
  if (root.is_group()) stack.push_back({root.stream().begin(), root.stream().end(), top, {}});
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.next == f.end) {
      Node& group = state.nodes[f.group];
      group.first = static_cast<uint32_t>(state.children.size());
      group.count = static_cast<uint32_t>(f.children.size());
      state.children.insert(state.children.end(), f.children.begin(), f.children.end());
      stack.pop_back();
      continue;
    }
    const TokenTree& t = *f.next++;
    bool fresh = t.host == no_host;
    uint32_t handle = fresh ? make_node(state, t) : reuse(state, t);
    f.children.push_back(handle);
    if (fresh && t.is_group()) {
      stack.push_back({t.stream().begin(), t.stream().end(), handle, {}});
    }
  }
  return top;
}

}  // namespace vireo::standalone
