// Postfixes: `.field`, `.0`, `.await`, `.m::<T>(a)`, `(args)`, `[i]`, `?`.
#include "host/syntax/expr_forms.hpp"
#include "host/syntax/extent.hpp"
#include "host/syntax/keyword.hpp"
#include "host/syntax/literal.hpp"

namespace vireo {
namespace {

// x.0   x.0.1
//   ^     ^~~ the lexer reads `0.1` as one float literal; as a member it is
//             two tuple indices. Suffixes and exponents are no index.
bool is_tuple_index(Str text) {
  bool digit_before = false;
  bool dot = false;
  for (char ch : text) {
    if (ch >= '0' && ch <= '9') {
      digit_before = true;
    } else if (ch == '.' && !dot && digit_before) {
      dot = true;
      digit_before = false;
    } else {
      return false;
    }
  }
  return digit_before;
}

// .await   .field   .0   .method::<T>(args)
Result<Unit> read_member(Cursor& c) {
  c.next();  // `.`
  if (c.keyword("await")) return Unit{};
  if (c.peek_ident() && (!is_keyword(c.ptr->text) || c.ptr->text == "self")) {
    c.next();
    if (c.peek_punct("::")) {
      c.punct("::");
      if (!c.peek_punct('<')) return c.expected("`<`");
      VIREO_CHECK(read_angle_args(c));
      if (!c.peek_group(Delimiter::Parenthesis)) return c.expected("`(`");
    }
    return Unit{};
  }
  if (!c.eof() && c.ptr->is_literal() && is_tuple_index(c.ptr->text)) {
    c.next();
    return Unit{};
  }
  return c.expected("identifier or integer");
}

// [i]
Result<Unit> read_index(Cursor& c) {
  Cursor inner = *c.group(Delimiter::Bracket);
  VIREO_CHECK(read_any_expr(inner));
  VIREO_CHECK(expect_end(inner));
  return Unit{};
}

}  // namespace

Result<Unit> read_postfixes(Cursor& c) {
  for (;;) {
    if (c.punct('?')) continue;
    if (c.peek_punct('.') && !c.peek_punct("..")) {
      VIREO_CHECK(read_member(c));
    } else if (Option<Cursor> args = c.group(Delimiter::Parenthesis)) {
      VIREO_CHECK(read_separated(*args, read_any_expr));
    } else if (c.peek_group(Delimiter::Bracket)) {
      VIREO_CHECK(read_index(c));
    } else {
      return Unit{};
    }
  }
}

}  // namespace vireo
