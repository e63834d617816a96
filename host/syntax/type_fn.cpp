// Function pointer types.
#include "host/syntax/extent.hpp"
#include "host/syntax/keyword.hpp"
#include "host/syntax/readers.hpp"
#include "host/syntax/type_forms.hpp"

namespace vireo {
namespace {

// #[attr] name: T    _: T    T    ...
Result<Unit> read_fn_arg(Cursor& c) {
  while (c.peek_punct('#') && c.peek(1) != nullptr && c.peek(1)->is_group(Delimiter::Bracket)) {
    c.next();
    c.next();
  }
  const TokenTree* name = c.peek();
  if (name != nullptr && name->is_ident() && (!is_keyword(name->text) || name->text == "_") &&
      peek_lone(c, ':', 1)) {
    c.next();
    c.next();
  }
  if (c.punct("...")) {
    bool last = c.eof() || (c.remaining() == 1 && c.ptr->is_punct(','));
    if (!last) return c.error(SyntaxMessage::variadic_type_not_last);
    return Unit{};
  }
  return read_type_extent(c, Plus::Allowed);
}

}  // namespace

// unsafe extern "C" fn(x: u8, ...) -> u8
// ^~~~~~ ^~~~~~~~~~ optional qualifiers; the ABI string is optional too.
Result<Unit> read_fn_pointer(Cursor& c) {
  c.keyword("unsafe");
  if (c.keyword("extern") && !c.eof() && c.ptr->is_literal()) c.next();
  if (!c.keyword("fn")) return c.expected("`fn`");
  Option<Cursor> inner = c.group(Delimiter::Parenthesis);
  if (!inner) return c.expected("`(`");
  VIREO_CHECK(read_separated(*inner, read_fn_arg));
  if (c.punct("->")) VIREO_CHECK(read_type_extent(c, Plus::Forbidden));
  return Unit{};
}

}  // namespace vireo
