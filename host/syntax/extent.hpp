// Readers that keep what they read as tokens take the run of trees between
// a saved cursor position and the current one.
#pragma once

#include "host/syntax/cursor.hpp"

namespace vireo {

// The trees from `from` up to (not including) where `c` now stands; both
// must be positions of the same level.
// Appends them to `out`; the copy is out of line (cursor.cpp), as it was
// much of every reader that keeps its tokens.
void append_trees(TokenStream& out, const TokenTree* from, const TokenTree* to);
inline void append_since(TokenStream& out, const TokenTree* from, const Cursor& c) {
  if (from != c.ptr) append_trees(out, from, c.ptr);
}
inline TokenStream tokens_since(const TokenTree* from, const Cursor& c) {
  TokenStream out;
  append_since(out, from, c);
  return out;
}

}  // namespace vireo

namespace vireo {

// a, b, c,
// Reads `read_one` over the whole of `inner` (a group's contents), items
// separated by `,`, a trailing `,` allowed.
template <class ReadOne>
Result<Unit> read_separated(Cursor& inner, ReadOne&& read_one) {
  while (!inner.eof()) {
    VIREO_CHECK(read_one(inner));
    if (inner.eof()) break;
    if (!inner.punct(',')) return inner.expected("`,`");
  }
  return Unit{};
}

}  // namespace vireo

namespace vireo {

// Whether the tree `n` ahead is the punct `ch` on its own, not the start of
// `::`, `==` or `=>`: the `:` of `x: T`, the `=` of `Item = T`. Out of
// line, beside the cursor's other peeks (cursor.cpp): inlined, it was
// copied into every reader of generics, bounds and fields.
bool peek_lone(const Cursor& c, char ch, size_t n = 0);

}  // namespace vireo
