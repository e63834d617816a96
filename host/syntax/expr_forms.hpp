// The parts of the expression reader, for one another. All advance the
// cursor over what they accept and keep nothing (see readers.hpp).
#pragma once

#include <cstdint>

#include "host/base/option.hpp"
#include "host/base/str.hpp"
#include "host/syntax/readers.hpp"

namespace vireo {

// Binding strength of binary operators, loosest first.
enum class Prec : uint8_t {
  Assign,
  Range,
  Or,
  And,
  Compare,
  BitOr,
  BitXor,
  BitAnd,
  Shift,
  Sum,
  Product
};

struct BinOp {
  Str spelling;
  Prec prec;
};

// The binary operator at the cursor, if any; `=>` is none.
Option<BinOp> peek_binop(const Cursor& c);

// Whether an operand can start here; `{` counts only where structs (and
// so blocks after an operator) are allowed.
bool peek_operand(const Cursor& c, Structs structs);

// What a prefix leaves to read: an operand always (`-`, `&mut`), or only
// when one follows (`return`, `break 'a`, `..`).
enum class Operand { Required, Optional, None };

// One prefix: attributes, unary operators, `let pat =`, `return`, `break`,
// closure heads `move |x|`, a leading `..`. Gives nothing when the next
// token is none of them.
Result<Option<Operand>> read_prefix(Cursor& c, Structs structs);

// An operand without prefixes and its postfixes: `a.b(c)?[0]`, `if ..`.
Result<Unit> read_operand(Cursor& c, Structs structs);

// Operands that open with a keyword or label: `if`, `match`, `loop`, `'a:
// for`, `unsafe {}`, `async move {}`, `const {}`, `continue`. Gives false
// when the cursor is at none.
Result<bool> read_keyword_operand(Cursor& c, Structs structs);

// An expression where struct literals are allowed: inside a group.
Result<Unit> read_any_expr(Cursor& c);

// `.field`, `.0`, `.await`, `.m::<T>()`, `(args)`, `[i]`, `?`.
Result<Unit> read_postfixes(Cursor& c);

}  // namespace vireo
