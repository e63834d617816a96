// The one depth-first walk over nested trees, for every walk that input
// nested 100,000 groups deep must survive: the levels are kept on a stack
// of their own, so that depth costs heap, not call stack.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/base/vec.hpp"
#include "host/tokens/token.hpp"

namespace vireo {

// The trees of one level still to walk: from `next` to `end`.
struct WalkLevel {
  const TokenTree* next;
  const TokenTree* end;
};

// What the walk does after a tree.
enum class WalkStep : uint8_t {
  Over,  // on to the tree after it
  Into,  // through the group's own trees first
  Stop,  // nowhere: the walk ends
};

namespace walk_detail {

// Each walk's levels are a type of its own: its stack's growth is then
// specialised for its one first reserve, which saves instructions on every
// call that delivers tokens.
template <class Visit>
struct Level : WalkLevel {};

template <class Stack, class Visit>
bool walk(Stack& stack, Visit& visit) {
  while (!stack.empty()) {
    WalkLevel& level = stack.back();
    if (level.next == level.end) {
      stack.pop_back();
      // The group this level was is the tree before its parent's next.
      if (!stack.empty()) visit.leave(stack.back().next[-1], stack.back());
      continue;
    }
    const TokenTree& t = *level.next++;
    WalkStep step = visit.tree(t, level, stack.size() - 1);
    if (step == WalkStep::Over) continue;
    if (step == WalkStep::Stop) return false;
    if constexpr (requires { visit.contents(t); }) {
      const TokenStream& inner = visit.contents(t);
      stack.push_back(Level<Visit>{{inner.begin(), inner.end()}});
    } else {
      const TokenStream& inner = t.stream();
      stack.push_back(Level<Visit>{{inner.begin(), inner.end()}});
    }
  }
  return true;
}

}  // namespace walk_detail

// Walks the trees from `first` to `last` of one level, and the trees of
// every group the visitor goes into, in order:
//
//   WalkStep visit.tree(const TokenTree& t, WalkLevel& level, size_t depth)
//     for each tree; `level` is t's level, its `next` already past t (the
//     visitor may look ahead, or move it on to skip trees), `depth` the
//     number of groups around t. Into is for groups only.
//   void visit.leave(const TokenTree& group, WalkLevel& level)
//     after the last tree of a group the walk went into; `level` is the
//     level the group is in, its `next` past the group.
//
// A group's trees are its stream(), or what `visit.contents(group)` gives
// when the visitor has it (a stream that must stay put while the walk is
// inside the group). False when the visitor stopped the walk. `Stack` holds
// the levels: the core's Vec inside a call, a standard vector in the tools.
template <template <class...> class Stack = Vec, class Visit>
bool walk_trees(const TokenTree* first, const TokenTree* last, Visit& visit) {
  Stack<walk_detail::Level<Visit>> stack;
  stack.reserve(16);
  stack.push_back(walk_detail::Level<Visit>{{first, last}});
  return walk_detail::walk(stack, visit);
}

// The same over the trees of `stream`.
template <template <class...> class Stack = Vec, class Visit>
bool walk_trees(const TokenStream& stream, Visit& visit) {
  return walk_trees<Stack>(stream.begin(), stream.end(), visit);
}

}  // namespace vireo
