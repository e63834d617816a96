/*
 * Builds token trees of each kind and joins streams of them. Makers that must keep their text copy
 * it into the arena, then share the borrowing makers. A group's trees sit in a separate contents
 * record, filled at once for a group made here, or by the first `stream()` call for a host group.
 * Copies of a group point to the same record, so one fetch serves them all.
 */
#include "host/tokens/token.hpp"

#include <cstring>

#include "host/base/arena.hpp"

namespace vireo {
namespace {

// A copy of `text` in the arena.
Str own_text(Str text) {
  // Empty text needs no arena bytes, and the copy below then always has at least one.
  if (text.empty()) return Str();
  char* chars = static_cast<char*>(arena_allocate(text.size(), 1));
  std::memcpy(chars, text.data(), text.size());
  return Str(chars, text.size());
}

// A group with empty contents. The contents are made before the tree is, as
// stores to the one might alias the other.
TokenTree group_tree(Delimiter delimiter, Span span) {
  auto* contents = arena_new<GroupContents>();
  TokenTree t;
  t.kind = TokenKind::Group;
  t.delimiter = delimiter;
  t.contents = contents;
  t.span = span;
  return t;
}

}  // namespace

TokenTree TokenTree::ident(Str name, Span span) { return borrowed_ident(own_text(name), span); }

TokenTree TokenTree::punct(char ch, Spacing spacing, Span span) {
  TokenTree t;
  t.kind = TokenKind::Punct;
  t.ch = ch;
  t.spacing = spacing;
  t.span = span;
  return t;
}

TokenTree TokenTree::literal(Str source_text, Span span) {
  return borrowed_literal(own_text(source_text), span);
}

TokenTree TokenTree::borrowed_ident(Str name, Span span) {
  TokenTree t;
  t.kind = TokenKind::Ident;
  t.text = name;
  t.span = span;
  return t;
}

TokenTree TokenTree::borrowed_literal(Str source_text, Span span) {
  TokenTree t;
  t.kind = TokenKind::Literal;
  t.text = source_text;
  t.span = span;
  return t;
}

TokenTree TokenTree::string_literal(Str value, Span span) {
  TokenTree t = literal(value, span);
  t.make = LiteralMake::String;
  return t;
}

TokenTree TokenTree::usize_literal(uint64_t value, Span span) {
  // Written on the stack: the tree copies its text into the arena.
  Decimal decimal(value);
  Str digits = decimal.view();
  // Room for the digits and the five letters of the suffix: 4 becomes the six characters `4usize`,
  // with no terminator, as the Str carries its length.
  char text[Decimal::max_digits + 5];
  std::memcpy(text, digits.data(), digits.size());
  std::memcpy(text + digits.size(), "usize", 5);
  return literal(Str(text, digits.size() + 5), span);
}

TokenTree TokenTree::group(Delimiter delimiter, TokenStream stream, Span span) {
  TokenTree t = group_tree(delimiter, span);
  t.contents->stream = vireo::move(stream);
  // Marks the contents as present, so `stream()` never looks for a source, which this group lacks.
  t.contents->loaded = true;
  return t;
}

TokenTree TokenTree::host_group(Delimiter delimiter, Span span, uint32_t handle,
                                GroupSource source) {
  TokenTree t = group_tree(delimiter, span);
  t.contents->source = source;
  t.contents->handle = handle;
  t.host = handle;
  return t;
}

const TokenStream& TokenTree::stream() const {
  const GroupContents& in = *contents;
  if (!in.loaded) {
    if (in.source.fetch == nullptr) {
      throw HostFailure{"the compiler could not hand over a token group"};
    }
    in.stream = in.source.fetch(in.source.ctx, in.handle);
    // Set after the fetch has returned: if it throws, the group stays unloaded and a later call
    // tries again.
    in.loaded = true;
  }
  return in.stream;
}

TokenTree TokenTree::with_span(Span new_span) const {
  TokenTree t = *this;
  t.span = new_span;
  if (t.kind == TokenKind::Ident || t.kind == TokenKind::Punct) t.host = no_host;
  // Follows the line above, which may clear the handle: a tree without one carries its new span
  // itself.
  t.respanned = t.host != no_host;
  return t;
}

void TokenStream::append(const TokenStream& other) {
  trees_.insert(trees_.end(), other.trees_.begin(), other.trees_.end());
}

void TokenStream::append(TokenStream&& other) {
  if (trees_.empty()) {
    trees_ = vireo::move(other.trees_);
    return;
  }
  trees_.insert(trees_.end(), moving(other.trees_.begin()), moving(other.trees_.end()));
}

}  // namespace vireo
