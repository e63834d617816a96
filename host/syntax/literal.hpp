// Literals: their kinds and their values.
#pragma once

#include <cstdint>

#include "host/base/option.hpp"
#include "host/base/str.hpp"
#include "host/base/string.hpp"
#include "host/syntax/cursor.hpp"

namespace vireo {

enum class LitKind {
  Str,       // "..." and r#"..."#
  ByteStr,   // b"..." and br"..."
  CStr,      // c"..." and cr"..."
  Byte,      // b'x'
  Char,      // 'x'
  Int,       // 1, 0x1f, 1_000u8
  Float,     // 1.0, 1e3, 2f32
  Bool,      // the identifiers `true` and `false`
  Verbatim,  // any other literal token, held as written
};

struct Lit {
  LitKind kind = LitKind::Verbatim;
  TokenStream tokens;  // as read: the token, after `-` for a negative number
  Span span;           // of the first token
  Str text;            // the literal token's own text (suffix included), without the `-`
  bool negative = false;
};

// The kind of one literal token's text.
LitKind lit_kind(Str token_text);

// `-`? literal, or `true` / `false`. Nothing is taken when there is none.
Option<Lit> read_lit(Cursor& c);

// The literal when `tokens` is exactly one literal (`-` allowed before a
// number), or an invisible group holding exactly one: `4`, `-1`, `"x"`,
// `true`, `⟦4⟧`; not `4 + 1`, `(4)`, `⟦4 + 1⟧` or `x`.
Option<Lit> single_lit(const TokenStream& tokens);

// The value of a string literal (raw too), escapes resolved; nothing for
// any other kind, and for a string whose escapes do not decode to text.
Option<String> string_value(const Lit& lit);

// The suffix of a literal (`u8` of `4u8`, `x` of `"a"x`); empty when none.
Str lit_suffix(const Lit& lit);

// The value of an integer literal read in base 10 from any radix prefix,
// `_` dropped and the suffix ignored; or the number-conversion failure:
// "number too large to fit in target type", "invalid digit found in string"
// (a negative value).
Result<uint64_t, Str> int_value(const Lit& lit);

void to_tokens(TokenStream& out, const Lit& lit);

}  // namespace vireo
