// What may stand before an operand: attributes, unary operators and the
// forms whose operand runs to the end of the expression (`return x + 1`,
// `|x| x + 1`, `let p = x`). Read as prefixes, a chain of them costs no
// stack however long.
#include "host/syntax/attribute.hpp"
#include "host/syntax/expr_forms.hpp"
#include "host/syntax/extent.hpp"
#include "host/syntax/lifetime.hpp"
#include "host/syntax/pattern.hpp"

namespace vireo {
namespace {

// &x   &mut x   &raw const x   &raw mut x
void read_borrow(Cursor& c) {
  c.next();
  const TokenTree* after = c.peek(1);
  if (c.peek_keyword("raw") && after != nullptr &&
      (after->is_ident("const") || after->is_ident("mut"))) {
    c.next();
    c.next();
    return;
  }
  c.keyword("mut");
}

// let Some(x) =
Result<Unit> read_let(Cursor& c) {
  c.next();
  VIREO_CHECK(read_pat_with_alternatives(c));
  if (!peek_lone(c, '=')) return c.expected("`=`");
  c.next();
  return Unit{};
}

// #[attr] x: u8
Result<Unit> read_closure_param(Cursor& c) {
  while (peek_outer_attribute(c)) VIREO_CHECK(read_outer_attribute(c));
  VIREO_CHECK(read_pat(c));
  if (peek_lone(c, ':')) {
    c.next();
    VIREO_CHECK(read_type_extent(c, Plus::Allowed));
  }
  return Unit{};
}

// | a, b: u8 |   ||
Result<Unit> read_closure_params(Cursor& c) {
  if (c.punct("||")) return Unit{};
  c.next();  // `|`
  while (!c.punct('|')) {
    VIREO_CHECK(read_closure_param(c));
    if (c.punct('|')) break;
    if (!c.punct(',')) return c.expected("`,` or `|`");
  }
  return Unit{};
}

// async move |x| -> u8 { x }
// A closure with a return type must have a block body; without one its
// body is any expression, read on as the prefix's operand.
Result<Option<Operand>> read_closure(Cursor& c) {
  Cursor save = c;
  c.keyword("async");
  c.keyword("move");
  if (!c.peek_punct('|')) {
    c = save;
    return Option<Operand>();
  }
  VIREO_CHECK(read_closure_params(c));
  if (!c.punct("->")) return Option<Operand>(Operand::Required);
  VIREO_CHECK(read_type_extent(c, Plus::Forbidden));
  if (!c.peek_group(Delimiter::Brace)) return c.expected("curly braces");
  c.next();
  return Option<Operand>(Operand::None);
}

// return x   break 'a x   ..x   ..=x
Option<Operand> read_jump_or_range(Cursor& c) {
  if (c.punct("..=")) return Operand::Required;
  if (c.punct("..")) return Operand::Optional;
  if (c.keyword("return")) return Operand::Optional;
  if (c.keyword("break")) {
    if (peek_lifetime(c) && !peek_lone(c, ':', 2)) {
      c.next();
      c.next();
    }
    return Operand::Optional;
  }
  return none;
}

}  // namespace

Result<Option<Operand>> read_prefix(Cursor& c, Structs) {
  if (c.eof()) return Option<Operand>();
  if (peek_outer_attribute(c)) {
    VIREO_CHECK(read_outer_attribute(c));
    return Option<Operand>(Operand::Required);
  }
  if (c.peek_punct('&')) {
    read_borrow(c);
    return Option<Operand>(Operand::Required);
  }
  if (c.peek_punct('-') || c.peek_punct('!') || c.peek_punct('*')) {
    c.next();
    return Option<Operand>(Operand::Required);
  }
  if (c.peek_keyword("let")) {
    VIREO_CHECK(read_let(c));
    return Option<Operand>(Operand::Required);
  }
  if (Option<Operand> jump = read_jump_or_range(c)) return jump;
  return read_closure(c);
}

}  // namespace vireo
