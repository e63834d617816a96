/*
 * Estimates the printed width of a run of token trees by walking them and adding a rough width for
 * each. The walk stops once the room is exceeded, a `;` at the starting level has been counted, or
 * a brace group with statements comes up.
 */
#include "tools/expand/line_width.hpp"

#include <vector>

#include "host/tokens/tree_walk.hpp"

namespace vireo::expand {
namespace {

bool holds_statements(const TokenTree& t) {
  if (!t.is_group(Delimiter::Brace)) return false;
  for (const TokenTree& inner : t.stream()) {
    if (inner.is_punct(';') || inner.is_group(Delimiter::Brace)) return true;
  }
  return false;
}

// A word and the space after it; a punct alone, but `,` and `=` are spaced.
size_t width_of(const TokenTree& t) {
  if (t.is_group()) return 2;
  if (t.is_punct()) return t.is_punct(',') || t.is_punct('=') ? 2 : 1;
  return t.text.size() + 1;
}

}  // namespace

bool wider_than(const TokenStream& level, size_t i, size_t count, size_t room) {
  struct Width {
    size_t room;
    size_t width = 0;
    bool wider = false;

    WalkStep tree(const TokenTree& t, WalkLevel&, size_t depth) {
      // Tested before anything is added, so such a group counts for nothing, not even its braces.
      if (holds_statements(t)) return WalkStep::Stop;
      width += width_of(t);
      wider = width > room;
      if (wider || (depth == 0 && t.is_punct(';'))) return WalkStep::Stop;
      return t.is_group() ? WalkStep::Into : WalkStep::Over;
    }
    void leave(const TokenTree&, WalkLevel&) {}
  } measure{room};
  const TokenTree* first = level.begin() + i;
  // `count` is compared with what is left, so a huge one cannot run past the end.
  walk_trees<std::vector>(first, count < level.size() - i ? first + count : level.end(), measure);
  return measure.wider;
}

}  // namespace vireo::expand
