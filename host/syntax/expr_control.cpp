// Operands that open with a keyword or a label: control flow and the
// special blocks. Conditions and scrutinees are read without struct
// literals, so that `if x == S {}` opens the body at `{`.
#include "host/syntax/expr_forms.hpp"
#include "host/syntax/extent.hpp"
#include "host/syntax/lifetime.hpp"
#include "host/syntax/pattern.hpp"

namespace vireo {
namespace {

Result<Unit> take_block(Cursor& c) {
  if (!c.peek_group(Delimiter::Brace)) return c.expected("curly braces");
  c.next();
  return Unit{};
}

Result<Unit> read_condition_and_block(Cursor& c) {
  VIREO_CHECK(read_expr_extent(c, Structs::Forbidden));
  return take_block(c);
}

// if a {} else if let Some(x) = b && c {} else {}
// The `else if` chain is a loop: a long one costs no stack.
Result<Unit> read_if(Cursor& c) {
  while (c.keyword("if")) {
    VIREO_CHECK(read_condition_and_block(c));
    if (!c.keyword("else")) return Unit{};
    if (!c.peek_keyword("if")) return take_block(c);
  }
  return Unit{};
}

// for (i, x) in v.iter() {}
Result<Unit> read_for(Cursor& c) {
  c.next();
  VIREO_CHECK(read_pat_with_alternatives(c));
  if (!c.keyword("in")) return c.expected("`in`");
  return read_condition_and_block(c);
}

// 'a: loop {}   'a: while x {}   'a: for x in y {}   'a: {}
Result<bool> read_labeled(Cursor& c) {
  VIREO_CHECK(read_lifetime(c));
  if (!peek_lone(c, ':')) return c.expected("`:`");
  c.next();
  if (c.peek_keyword("loop") || c.peek_keyword("while") || c.peek_keyword("for")) {
    return read_keyword_operand(c, Structs::Allowed);
  }
  VIREO_CHECK(take_block(c));
  return true;
}

// async {}   async move {}   (an `async` closure is a prefix)
Result<Unit> read_async_block(Cursor& c) {
  c.next();
  c.keyword("move");
  return take_block(c);
}

}  // namespace

Result<bool> read_keyword_operand(Cursor& c, Structs) {
  if (c.eof()) return false;
  if (peek_lifetime(c)) return read_labeled(c);
  if (!c.ptr->is_ident()) return false;
  Str word = c.ptr->text;
  if (word == "if") {
    VIREO_CHECK(read_if(c));
  } else if (word == "match" || word == "while") {
    c.next();
    VIREO_CHECK(read_condition_and_block(c));
  } else if (word == "for") {
    VIREO_CHECK(read_for(c));
  } else if (word == "loop" || word == "unsafe" || word == "const") {
    c.next();
    VIREO_CHECK(take_block(c));
  } else if (word == "async") {
    VIREO_CHECK(read_async_block(c));
  } else if (word == "continue") {
    c.next();
    if (peek_lifetime(c)) VIREO_CHECK(read_lifetime(c));
  } else {
    return false;
  }
  return true;
}

}  // namespace vireo
