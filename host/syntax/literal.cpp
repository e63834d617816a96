/*
 * Classifies a literal token by the opening characters of its text and wraps it, with its span and
 * tokens, in a Lit. The cursor reader supplies the token, handling a leading minus itself, and the
 * whole-stream form runs that reader and then demands that nothing is left over.
 */
#include "host/syntax/literal.hpp"

#include "host/syntax/literal_number.hpp"

namespace vireo {
namespace {

// `r"`, `r#`: what follows a string literal's prefix letter when it is raw.
bool raw_open(Str rest) { return rest.starts_with("r\"") || rest.starts_with("r#"); }

bool is_numeric(LitKind kind) { return kind == LitKind::Int || kind == LitKind::Float; }

Lit make_lit(const TokenTree& token, LitKind kind) {
  Lit lit;
  lit.kind = kind;
  lit.span = token.span;
  lit.text = token.text;
  lit.tokens.push(token);
  return lit;
}

}  // namespace

LitKind lit_kind(Str text) {
  if (text.empty()) return LitKind::Verbatim;
  if (text[0] == '"' || raw_open(text)) return LitKind::Str;
  if (text[0] == '\'') return LitKind::Char;
  if (text.starts_with("b'")) return LitKind::Byte;
  // The prefix letter is cut off before the raw test, so `br#"x"#` is checked as `r#"x"#`.
  if (text.starts_with("b\"") || (text[0] == 'b' && raw_open(text.substr(1)))) {
    return LitKind::ByteStr;
  }
  if (text.starts_with("c\"") || (text[0] == 'c' && raw_open(text.substr(1)))) {
    return LitKind::CStr;
  }
  if (text[0] >= '0' && text[0] <= '9') {
    // The suffix counts too: `2f32` has no `.` yet is Float, while in `0x1f32` the `f32` is hex
    // digits, so it stays Int.
    return split_number(text).is_float ? LitKind::Float : LitKind::Int;
  }
  return LitKind::Verbatim;
}

// - 1        true        "text"
// ^~~~~~     ^~~~        ^~~~~~
// A minus joins a numeric literal only; `-"x"` is no literal.
Option<Lit> read_lit(Cursor& c) {
  const TokenTree* first = c.peek();
  if (first == nullptr) return none;
  if (first->is_ident("true") || first->is_ident("false")) {
    c.next();
    return make_lit(*first, LitKind::Bool);
  }
  if (first->is_literal()) {
    c.next();
    return make_lit(*first, lit_kind(first->text));
  }
  const TokenTree* number = c.peek(1);
  if (!first->is_punct('-') || number == nullptr || !number->is_literal()) return none;
  LitKind kind = lit_kind(number->text);
  if (!is_numeric(kind)) return none;
  // Nothing moves until both trees have passed, so for `-x` the cursor still stands on the minus.
  c.next();
  c.next();
  Lit lit = make_lit(*number, kind);
  lit.negative = true;
  lit.span = first->span;
  lit.tokens = TokenStream({*first, *number});
  return lit;
}

// ⟦ "multi_thread" ⟧ of a macro's `$f:literal` or `$f:expr` is that literal.
Option<Lit> single_lit(const TokenStream& tokens) {
  Cursor c = Cursor::over(tokens);
  Option<Lit> lit;
  Result<Unit> read = through_invisible(c, [&lit](Cursor& in) -> Result<Unit> {
    lit = read_lit(in);
    if (!lit) return in.expected("literal");
    return Unit{};
  });
  // A successful read is not enough: `4 + 1` yields `4` first, and the trees left after it must
  // reject the stream.
  if (!read.ok() || !c.eof()) return none;
  return lit;
}

void to_tokens(TokenStream& out, const Lit& lit) { out.append(lit.tokens); }

}  // namespace vireo
