/*
 * Walks the token trees depth first with its own stack of frames, adding up estimated widths until
 * the answer is known. `a.b(c);` measures 2+1+2+2+2+1 = 10, so it is wider than a room of 9 but
 * not of 10.
 */
#include "tools/expand/line_width.hpp"

#include <vector>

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
  struct Frame {
    const TokenStream* trees;
    size_t next;
    size_t end;
  };
  std::vector<Frame> stack{{&level, i, i + count < level.size() ? i + count : level.size()}};
  size_t width = 0;
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.next == f.end) {
      stack.pop_back();
      continue;
    }
    // `f.next` moves on before the push below, which may reallocate the stack and leave `f`
    // dangling.
    const TokenTree& t = (*f.trees)[f.next++];
    if (holds_statements(t)) return false;
    width += width_of(t);
    if (width > room) return true;
    // A `;` inside a group, as in `[u8; 4]`, does not end the statement.
    if (stack.size() == 1 && t.is_punct(';')) return false;
    if (t.is_group()) stack.push_back(Frame{&t.stream(), 0, t.stream().size()});
  }
  return false;
}

}  // namespace vireo::expand
