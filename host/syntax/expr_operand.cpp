// Operands: literals, paths, macro calls, struct literals, tuples, arrays,
// blocks, and the postfixes that follow them.
#include "host/syntax/attribute.hpp"
#include "host/syntax/expr_forms.hpp"
#include "host/syntax/extent.hpp"
#include "host/syntax/keyword.hpp"
#include "host/syntax/path.hpp"

namespace vireo {

Result<Unit> read_any_expr(Cursor& c) { return read_expr_extent(c, Structs::Allowed); }

namespace {

// ()   (a)   (a,)   (a, b)
Result<Unit> read_tuple(Cursor& c) {
  Cursor inner = *c.group(Delimiter::Parenthesis);
  return read_separated(inner, read_any_expr);
}

// []   [a, b]   [x; n]
Result<Unit> read_array(Cursor& c) {
  Cursor inner = *c.group(Delimiter::Bracket);
  if (inner.eof()) return Unit{};
  VIREO_CHECK(read_any_expr(inner));
  if (inner.punct(';')) {
    VIREO_CHECK(read_any_expr(inner));
    VIREO_CHECK(expect_end(inner));
    return Unit{};
  }
  if (inner.eof()) return Unit{};
  if (!inner.punct(',')) return inner.expected("`,` or `;`");
  return read_separated(inner, read_any_expr);
}

// #[cfg(x)] a: 1   b   0: x
Result<Unit> read_field(Cursor& c) {
  while (peek_outer_attribute(c)) VIREO_CHECK(read_outer_attribute(c));
  const TokenTree* member = c.peek();
  bool named = member != nullptr && member->is_ident() && !is_keyword(member->text);
  bool index = member != nullptr && member->is_literal();
  if (!named && !index) return c.expected("identifier");
  c.next();
  if (!peek_lone(c, ':')) {
    if (index) return c.expected("`:`");
    return Unit{};
  }
  c.next();
  return read_any_expr(c);
}

// S { a, b: 1, ..base }
Result<Unit> read_struct_body(Cursor& c) {
  Cursor inner = *c.group(Delimiter::Brace);
  while (!inner.eof()) {
    if (inner.punct("..")) {
      if (!inner.eof()) VIREO_CHECK(read_any_expr(inner));
      VIREO_CHECK(expect_end(inner));
      break;
    }
    VIREO_CHECK(read_field(inner));
    if (inner.eof()) break;
    if (!inner.punct(',')) return inner.expected("`,`");
  }
  return Unit{};
}

// a::b   m!(..)   S { .. }   <T>::f
Result<Unit> read_path_operand(Cursor& c, Structs structs) {
  VIREO_TRY(Path path, read_path(c, PathStyle::Expr));
  const TokenTree* bang = c.peek();
  const TokenTree* group = c.peek(1);
  if (bang != nullptr && bang->is_punct('!') && group != nullptr && group->is_group() &&
      !group->is_group(Delimiter::None) && path.qself.empty()) {
    c.next();
    c.next();
    return Unit{};
  }
  if (structs == Structs::Allowed && c.peek_group(Delimiter::Brace) && path.qself.empty()) {
    return read_struct_body(c);
  }
  return Unit{};
}

Result<Unit> read_group_operand(Cursor& c) {
  switch (c.ptr->delimiter) {
    case Delimiter::Parenthesis:
      return read_tuple(c);
    case Delimiter::Bracket:
      return read_array(c);
    case Delimiter::Brace:  // a block: statements are the compiler's to read
      c.next();
      return Unit{};
    case Delimiter::None:  // `$e:expr` passed on by a macro: one operand
      return through_invisible(c, read_any_expr);
  }
  return Unit{};
}

Result<Unit> read_atom(Cursor& c, Structs structs) {
  if (c.eof()) return c.expected("expression");
  if (c.ptr->is_literal() || c.peek_keyword("true") || c.peek_keyword("false") ||
      c.peek_keyword("_")) {
    c.next();
    return Unit{};
  }
  if (c.ptr->is_group()) return read_group_operand(c);
  VIREO_TRY(bool keyword, read_keyword_operand(c, structs));
  if (keyword) return Unit{};
  if (is_path_segment(*c.ptr) || c.peek_punct("::") || c.peek_punct('<')) {
    return read_path_operand(c, structs);
  }
  return c.expected("expression");
}

}  // namespace

// Every way back into an operand passes read_expr_extent, read_path or
// read_type_extent, which count the depth; one count per level is enough.
Result<Unit> read_operand(Cursor& c, Structs structs) {
  VIREO_CHECK(read_atom(c, structs));
  return read_postfixes(c);
}

}  // namespace vireo
