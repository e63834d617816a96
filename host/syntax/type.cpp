/*
 * Finds where a type ends by moving a cursor over it, and builds no tree of its parts. read_type
 * starts the walk and copies the trees passed over; read_type_extent picks a reader by the first
 * tree, and the readers call it again for nested types. A Plus value goes down with the calls to
 * say whether a `+` still belongs to the type being read.
 */
#include "host/syntax/type.hpp"

#include "host/syntax/extent.hpp"
#include "host/syntax/keyword.hpp"
#include "host/syntax/lifetime.hpp"
#include "host/syntax/path.hpp"
#include "host/syntax/readers.hpp"
#include "host/syntax/type_forms.hpp"

namespace vireo {
namespace {

bool peek_fn_pointer(const Cursor& c) {
  return c.peek_keyword("fn") || c.peek_keyword("unsafe") || c.peek_keyword("extern");
}

// ()   (T,)   (A, B)   (T)
Result<Unit> read_tuple_type(Cursor& c) {
  Cursor inner = *c.group(Delimiter::Parenthesis);
  // `(T)` and `(T,)` need no telling apart here, as the kept tokens still show the comma.
  return read_separated(inner, [](Cursor& in) { return read_type_extent(in, Plus::Allowed); });
}

// [T]   [T; N]
Result<Unit> read_slice_or_array(Cursor& c) {
  Cursor inner = *c.group(Delimiter::Bracket);
  VIREO_CHECK(read_type_extent(inner, Plus::Allowed));
  if (inner.punct(';')) VIREO_CHECK(read_expr_extent(inner, Structs::Allowed));
  // The outer cursor is already past the whole group, so a leftover such as the `M` in `[T; N M]`
  // would go unnoticed without this test.
  if (!inner.eof()) return inner.expected("`;` or `]`");
  return Unit{};
}

// &'a mut T   *const T   *mut T
Result<Unit> read_pointer(Cursor& c) {
  if (c.punct('*')) {
    if (!c.keyword("const") && !c.keyword("mut")) return c.expected("`const` or `mut`");
  } else {
    c.next();  // `&`; `&&T` is two of them, the second read as the referent
    if (peek_lifetime(c)) VIREO_CHECK(read_lifetime(c));
    c.keyword("mut");
  }
  // In `&dyn A + B` the referent ends after `A`, and the `+` is left to the caller.
  return read_type_extent(c, Plus::Forbidden);
}

// for<'a> fn(&'a u8)   for<'a> Fn(&'a u8) -> &'a u8 + Send
Result<Unit> read_higher_ranked(Cursor& c, Plus plus) {
  // Probed on a copy: if no `fn` pointer follows, `c` still stands at `for`, and read_bounds takes
  // the lifetimes itself.
  Cursor after = c;
  VIREO_CHECK(read_bound_lifetimes(after));
  if (peek_fn_pointer(after)) {
    c = after;
    return read_fn_pointer(c);
  }
  return read_bounds(c, plus);
}

// Vec<T>   <T as Trait>::X   m!(...)
Result<Unit> read_path_type(Cursor& c) {
  VIREO_CHECK(read_path(c, PathStyle::Type));
  const TokenTree* group = c.peek(1);
  if (c.peek_punct('!') && group != nullptr && group->is_group() &&
      !group->is_group(Delimiter::None)) {
    c.next();
    c.next();
  }
  return Unit{};
}

Result<Unit> read_keyword_type(Cursor& c, Plus plus) {
  if (c.keyword("_")) return Unit{};
  if (c.keyword("impl") || c.keyword("dyn")) return read_bounds(c, plus);
  if (c.peek_keyword("for")) return read_higher_ranked(c, plus);
  if (peek_fn_pointer(c)) return read_fn_pointer(c);
  // The dereference relies on read_type_extent having ruled out the end of input.
  if (is_path_segment(*c.ptr)) return read_path_type(c);
  return c.expected("type");
}

Result<Unit> read_punct_type(Cursor& c) {
  if (c.punct('!')) return Unit{};
  if (c.peek_punct('&') || c.peek_punct('*')) return read_pointer(c);
  if (c.peek_punct('<') || c.peek_punct("::")) return read_path_type(c);
  return c.expected("type");
}

// ⟦ dyn A + B ⟧ of a macro's `$t:ty`: the group keeps its `+` to itself.
Result<Unit> read_whole_type(Cursor& c) { return read_type_extent(c, Plus::Allowed); }

}  // namespace

Result<Unit> read_type_extent(Cursor& c, Plus plus) {
  // Nested types come back through here, so this bounds the recursion: `&&T` enters three times.
  Nesting nesting(c);
  if (nesting.too_deep()) return nesting.error();
  if (c.eof()) return c.expected("type");
  const TokenTree& t = *c.ptr;
  switch (t.kind) {
    case TokenKind::Ident:
      return read_keyword_type(c, plus);
    case TokenKind::Punct:
      return read_punct_type(c);
    case TokenKind::Group:
      if (t.delimiter == Delimiter::Parenthesis) return read_tuple_type(c);
      if (t.delimiter == Delimiter::Bracket) return read_slice_or_array(c);
      if (t.delimiter == Delimiter::None) return through_invisible(c, read_whole_type);
      return c.expected("type");
    case TokenKind::Literal:
      return c.expected("type");
  }
  return c.expected("type");
}

Result<Type> read_type(Cursor& c) {
  const TokenTree* start = c.ptr;
  // On failure the cursor is not put back: `*T` fails with it already past the `*`.
  VIREO_CHECK(read_type_extent(c, Plus::Allowed));
  return Type{tokens_since(start, c)};
}

void to_tokens(TokenStream& out, const Type& type) { out.append(type.tokens); }

}  // namespace vireo
