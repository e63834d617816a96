/*
 * Moves a cursor through one level of a token stream and builds the errors that readers return.
 * The taking methods test the next trees first and step only on a match, so a null or empty answer
 * leaves the cursor where it was. Recursion depth travels with the cursor into groups, where
 * Nesting checks it.
 */
#include "host/syntax/cursor.hpp"
#include "host/syntax/extent.hpp"

#include "host/base/arena.hpp"
#include "host/base/out_of_line.hpp"
#include "host/base/string.hpp"

namespace vireo {

const TokenTree* Cursor::ident() {
  if (!peek_ident()) return nullptr;
  return ptr++;
}

const TokenTree* Cursor::keyword(Str word) {
  if (!peek_keyword(word)) return nullptr;
  return ptr++;
}

const TokenTree* Cursor::literal() {
  if (eof() || !ptr->is_literal()) return nullptr;
  return ptr++;
}

// The spacing of the last character is not checked, so "+" also matches the start of `+=`. For
// "..=" both dots must be joint, while the `=` may be either.
VIREO_OUT_OF_LINE bool Cursor::peek_punct(Str op) const {
  if (op.size() > remaining()) return false;
  for (size_t i = 0; i < op.size(); ++i) {
    const TokenTree& t = ptr[i];
    if (!t.is_punct(op[i])) return false;
    if (i + 1 < op.size() && t.spacing != Spacing::Joint) return false;
  }
  return true;
}

VIREO_OUT_OF_LINE const TokenTree* Cursor::punct(Str op) {
  // peek_punct() says yes to an empty `op`, which would return a tree that was never taken, or the
  // end pointer.
  if (op.empty() || !peek_punct(op)) return nullptr;
  const TokenTree* first = ptr;
  ptr += op.size();
  return first;
}

Option<Cursor> Cursor::group(Delimiter d) {
  if (!peek_group(d)) return none;
  const TokenTree& g = *ptr++;
  const TokenStream& inner = g.stream();
  return Cursor{inner.begin(), inner.end(), g.span, depth};
}

// For '=' this refuses `==` and `=>` when joint, but accepts `= =`, `=-` and an `=` at the end. It
// does not look at the tree before.
VIREO_OUT_OF_LINE bool peek_lone(const Cursor& c, char ch, size_t n) {
  const TokenTree* t = c.peek(n);
  if (t == nullptr || !t->is_punct(ch)) return false;
  const TokenTree* after = c.peek(n + 1);
  if (t->spacing != Spacing::Joint || after == nullptr || !after->is_punct()) return true;
  return !(after->ch == ch || (ch == '=' && after->ch == '>'));
}

VIREO_OUT_OF_LINE void append_trees(TokenStream& out, const TokenTree* from, const TokenTree* to) {
  out.trees().insert(out.trees().end(), from, to);
}

Cursor Cursor::look_inside_groups() const {
  Cursor c = *this;
  // The bound keeps a peek finite; past it the cursor still stands at an invisible group.
  for (uint32_t level = 0; level < max_nesting && c.peek_group(Delimiter::None); ++level) {
    c = *c.group(Delimiter::None);
  }
  return c;
}

Result<Unit> read_inside(Cursor& c, ReadInside read_one, void* read) {
  // Must come before group(), which copies the raised depth into `inner`. The caller has to have
  // seen the invisible group, since it is taken unchecked.
  Nesting nesting(c);
  if (nesting.too_deep()) return nesting.error();
  Cursor inner = *c.group(Delimiter::None);
  Result<Unit> result = inner.peek_group(Delimiter::None) ? read_inside(inner, read_one, read)
                                                          : read_one(inner, read);
  // Runs at each level, so in `⟦ ⟦ a ⟧ b ⟧` the `b` is reported even though the inner group was
  // used up. A reader's own error is passed on instead.
  if (result.ok()) VIREO_CHECK(expect_end(inner));
  return result;
}

VIREO_OUT_OF_LINE Failed fail_at(Span span, String message) {
  return Failed(result_detail::box_error(SyntaxError::at(span, vireo::move(message))));
}

VIREO_OUT_OF_LINE Failed Cursor::expected(Str what) const {
  if (eof())
    return fail_at(scope, syntax_message(SyntaxMessage::expected_at_end, {{"what", what}}));
  return fail_at(ptr->span, syntax_message(SyntaxMessage::expected, {{"what", what}}));
}

VIREO_OUT_OF_LINE Failed Cursor::error(SyntaxMessage message) const {
  if (eof()) return fail_at(scope, syntax_message(SyntaxMessage::unexpected_end));
  return fail_at(ptr->span, syntax_message(message));
}

Failed leftover(const Cursor& c) { return c.error(SyntaxMessage::unexpected_token); }

VIREO_OUT_OF_LINE Failed Nesting::error() const {
  if (c_.eof()) return c_.error(SyntaxMessage::unexpected_end);
  Decimal levels(max_nesting);
  return fail_at(c_.ptr->span,
                 syntax_message(SyntaxMessage::nested_too_deeply, {{"levels", levels.view()}}));
}

}  // namespace vireo
