// Generic arguments of a path segment, in both written forms.
#include "host/syntax/extent.hpp"
#include "host/syntax/keyword.hpp"
#include "host/syntax/lifetime.hpp"
#include "host/syntax/literal.hpp"
#include "host/syntax/readers.hpp"

namespace vireo {
namespace {

// 3   -1   true   { N + 1 }
// A const argument that cannot be read as a type.
bool take_const(Cursor& c) {
  if (c.peek_group(Delimiter::Brace)) {
    c.next();
    return true;
  }
  return read_lit(c).has_value();
}

Result<Unit> read_const_expr(Cursor& c) { return read_expr_extent(c, Structs::Allowed); }

// ⟦ N + 1 ⟧: a macro's `$e:expr` may stand where a const argument goes, so
// an invisible group that holds no type is read as an expression.
Result<Unit> read_type_or_group(Cursor& c) {
  if (!c.peek_group(Delimiter::None)) return read_type_extent(c, Plus::Allowed);
  Cursor as_expr = c;
  Result<Unit> type = read_type_extent(c, Plus::Allowed);
  if (type.ok()) return type;
  if (!through_invisible(as_expr, read_const_expr).ok()) return type;
  c = as_expr;
  return Unit{};
}

}  // namespace

// 3   -1   { N + 1 }   u8
Result<Unit> read_const_arg(Cursor& c) {
  if (take_const(c)) return Unit{};
  return read_type_or_group(c);
}

namespace {

// Item = u8    Item<'a> = &'a u8    Item: Bound    N = 3
// Gives false (cursor untouched) when the argument is no binding but a type
// such as `Vec<u8>`.
Result<bool> read_binding(Cursor& c) {
  Cursor save = c;
  if (!c.peek_ident() || is_keyword(c.ptr->text)) return false;
  c.next();
  if (c.peek_punct('<')) VIREO_CHECK(read_angle_args(c));
  if (peek_lone(c, '=')) {
    c.next();
    VIREO_CHECK(read_const_arg(c));
    return true;
  }
  if (peek_lone(c, ':')) {
    c.next();
    VIREO_CHECK(read_bounds(c, Plus::Allowed));
    return true;
  }
  c = save;
  return false;
}

Result<Unit> read_angle_arg(Cursor& c) {
  if (peek_lifetime(c)) {
    VIREO_CHECK(read_lifetime(c));
    return Unit{};
  }
  if (take_const(c)) return Unit{};
  VIREO_TRY(bool binding, read_binding(c));
  if (binding) return Unit{};
  return read_type_or_group(c);
}

}  // namespace

// < 'a , T , Item = u8 , >
// ^ one `>` closes the list even when the lexer joined it to the next `>`
//   (`Vec<Vec<u8>>`) or `=` (`a::<u8>= b` in an expression).
Result<Unit> read_angle_args(Cursor& c) {
  Nesting nesting(c);
  if (nesting.too_deep()) return nesting.error();
  if (!c.punct('<')) return c.expected("`<`");
  while (!c.punct('>')) {
    VIREO_CHECK(read_angle_arg(c));
    if (c.punct('>')) break;
    if (!c.punct(',')) return c.expected("`,` or `>`");
  }
  return Unit{};
}

// ( A , B ) -> C
Result<Unit> read_paren_args(Cursor& c) {
  Nesting nesting(c);
  if (nesting.too_deep()) return nesting.error();
  Option<Cursor> inner = c.group(Delimiter::Parenthesis);
  if (!inner) return c.expected("`(`");
  VIREO_CHECK(
      read_separated(*inner, [](Cursor& in) { return read_type_extent(in, Plus::Allowed); }));
  if (c.punct("->")) VIREO_CHECK(read_type_extent(c, Plus::Forbidden));
  return Unit{};
}

}  // namespace vireo
