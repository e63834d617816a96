#include "host/syntax/generics.hpp"

#include "host/syntax/extent.hpp"
#include "host/syntax/keyword.hpp"
#include "host/syntax/lifetime.hpp"
#include "host/syntax/readers.hpp"

namespace vireo {
namespace {

void skip_outer_attributes(Cursor& c) {
  while (c.peek_punct('#') && c.peek(1) != nullptr && c.peek(1)->is_group(Delimiter::Bracket)) {
    c.next();
    c.next();
  }
}

Result<const TokenTree*> read_param_name(Cursor& c) {
  if (!c.peek_ident() || is_keyword(c.ptr->text) || c.ptr->text == "_") {
    return c.expected("identifier");
  }
  return &c.next();
}

// 'a: 'b + 'c
Result<Unit> read_lifetime_param(Cursor& c) {
  VIREO_CHECK(read_lifetime(c));
  if (peek_lone(c, ':')) {
    c.next();
    VIREO_CHECK(read_lifetime_bounds(c));
  }
  return Unit{};
}

// const N: usize = 3   const N: usize = { 1 + 2 }   const N: usize = M
Result<Unit> read_const_param(Cursor& c) {
  c.next();  // `const`
  VIREO_CHECK(read_param_name(c));
  if (!peek_lone(c, ':')) return c.expected("`:`");
  c.next();
  VIREO_CHECK(read_type_extent(c, Plus::Allowed));
  if (!peek_lone(c, '=')) return Unit{};
  c.next();
  return read_const_arg(c);
}

// T: Bound + 'a = Default
Result<Unit> read_type_param(Cursor& c) {
  VIREO_CHECK(read_param_name(c));
  if (peek_lone(c, ':')) {
    c.next();
    if (peek_bound(c)) VIREO_CHECK(read_bounds(c, Plus::Allowed));
  }
  if (peek_lone(c, '=')) {
    c.next();
    VIREO_CHECK(read_type_extent(c, Plus::Allowed));
  }
  return Unit{};
}

Result<Unit> read_generic_param(Cursor& c) {
  skip_outer_attributes(c);
  if (peek_lifetime(c)) return read_lifetime_param(c);
  if (c.peek_keyword("const")) return read_const_param(c);
  return read_type_param(c);
}

// 'a: 'b   for<'a> F: Fn(&'a u8)   [T; 2]: Copy   T:
Result<Unit> read_where_predicate(Cursor& c) {
  if (peek_lifetime(c)) return read_lifetime_param(c);
  if (c.peek_keyword("for")) VIREO_CHECK(read_bound_lifetimes(c));
  VIREO_CHECK(read_type_extent(c, Plus::Allowed));
  if (!peek_lone(c, ':')) return c.expected("`:`");
  c.next();
  if (peek_bound(c)) VIREO_CHECK(read_bounds(c, Plus::Allowed));
  return Unit{};
}

// A body that a macro passes on (`$b:block`) ends the clause as well: the
// group's contents are where the body really starts.
bool at_where_end(const Cursor& c) {
  if (c.eof()) return true;
  Cursor next = c.look_inside();
  return next.peek_group(Delimiter::Brace) || next.peek_punct(';');
}

}  // namespace

// < 'a: 'b, #[cfg(x)] T: Bound + 'a = Default, const N: usize = 3, >
Result<TokenStream> read_generic_params(Cursor& c) {
  Nesting nesting(c);
  if (nesting.too_deep()) return nesting.error();
  const TokenTree* start = c.ptr;
  if (!c.punct('<')) return TokenStream();
  while (!c.punct('>')) {
    VIREO_CHECK(read_generic_param(c));
    if (c.punct('>')) break;
    if (!c.punct(',')) return c.expected("`,` or `>`");
  }
  return tokens_since(start, c);
}

// where T: Bound, 'a: 'b, for<'a> F: Fn(&'a u8), [T; 2]: Copy,
// ^~~~~ stops before the body's brace group or a `;`, and after a predicate
// that no `,` follows (the `=` of a type alias).
Result<TokenStream> read_where_clause(Cursor& c) {
  const TokenTree* start = c.ptr;
  if (!c.keyword("where")) return TokenStream();
  while (!at_where_end(c)) {
    VIREO_CHECK(read_where_predicate(c));
    if (!c.punct(',')) break;
  }
  return tokens_since(start, c);
}

}  // namespace vireo
