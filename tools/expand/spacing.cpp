#include "tools/expand/spacing.hpp"

#include "host/syntax/keyword.hpp"

namespace vireo::expand {
namespace {

using Kind = Printed::Kind;

bool is_name(const Printed& p) {
  return p.kind == Kind::Ident && (!is_keyword(p.text) || is_path_keyword(p.text));
}

bool starts_path_sep(const TokenTree& t, const TokenTree* next) {
  return t.is_punct(':') && t.spacing == Spacing::Joint && next != nullptr && next->is_punct(':');
}

// `1 .max(2)`: glued, `1.` would lex as a float.
bool is_bare_integer(const Printed& p) {
  if (p.kind != Kind::Literal || p.text.empty()) return false;
  char last = p.text.back();
  return last >= '0' && last <= '9' && p.text.find_first_of(".eE\"'") == std::string_view::npos;
}

bool is_punct(const Printed& p, char c) { return p.kind == Kind::Punct && p.ch == c; }

// Glue that reads better and is safe whatever follows.
bool reads_glued(const Printed& prev, const TokenTree& t, const TokenTree* next) {
  if (t.is_punct(',') || t.is_punct(';') || t.is_punct('?')) return true;
  if (t.is_punct(':') && t.spacing == Spacing::Alone) return true;  // `x: u8`
  // `1..3` and `1.max(2)` lex as the integer and the dot; only `1.` before
  // anything else would be a float.
  if (t.is_punct('.')) {
    return !is_bare_integer(prev) || t.spacing == Spacing::Joint ||
           (next != nullptr && next->is_ident());
  }
  if (is_punct(prev, '.') || prev.glues_after) return true;
  if (is_name(prev) && starts_path_sep(t, next)) return true;
  if (is_name(prev) && t.is_punct('!') && next != nullptr && next->is_group()) return true;
  if (prev.kind == Kind::Ident && prev.text == "macro_rules" && t.is_punct('!')) return true;
  if (is_punct(prev, '&') && t.is_ident("mut")) return true;
  if (is_punct(prev, '#') && t.is_group(Delimiter::Bracket)) return true;
  bool call = t.is_group(Delimiter::Parenthesis) || t.is_group(Delimiter::Bracket);
  if (call && is_name(prev)) return true;
  if (prev.kind == Kind::Ident && prev.text == "pub" && t.is_group(Delimiter::Parenthesis)) {
    return true;  // `pub(crate)`
  }
  return t.is_group(Delimiter::Bracket) && prev.kind == Kind::Close &&
         prev.delimiter != Delimiter::Brace;
}

// Where an operand is expected: at the start, after an opening delimiter,
// an operator (not inside one: the second `&` of `&&`) or a keyword
// (`return`, `in`).
bool expects_operand(const Printed& p) {
  if (p.kind == Kind::Punct) return p.spacing == Spacing::Alone;
  if (p.kind == Kind::Nothing || p.kind == Kind::Open) return true;
  return p.kind == Kind::Ident && is_keyword(p.text) && !is_path_keyword(p.text);
}

}  // namespace

bool opens_closure(const Printed& prev, const TokenTree& t) {
  return t.is_punct('|') && t.spacing == Spacing::Alone &&
         (expects_operand(prev) || (prev.kind == Kind::Ident && prev.text == "move"));
}

Printed Printed::of(const TokenTree& t) {
  Printed p;
  switch (t.kind) {
    case TokenKind::Group:
      p.kind = Kind::Close;
      p.delimiter = t.delimiter;
      break;
    case TokenKind::Ident:
      p.kind = Kind::Ident;
      p.text = t.text;
      break;
    case TokenKind::Literal:
      p.kind = Kind::Literal;
      p.text = t.text;
      break;
    case TokenKind::Punct:
      p.kind = Kind::Punct;
      p.ch = t.ch;
      p.spacing = t.spacing;
      break;
  }
  return p;
}

bool glued(const Printed& prev, const TokenTree& t, const TokenTree* next) {
  if (prev.kind == Kind::Nothing || prev.kind == Kind::Open) return true;
  if (prev.kind == Kind::Punct) {
    if (prev.spacing == Spacing::Joint) return true;
    if (t.is_punct()) return false;
  }
  return reads_glued(prev, t, next);
}

bool opens_generics(const Printed& prev) {
  if (prev.kind == Kind::Ident) {
    return (!prev.text.empty() && prev.text[0] >= 'A' && prev.text[0] <= 'Z') ||
           prev.text == "impl";
  }
  return is_punct(prev, ':');  // `::<`
}

bool is_arrow_tip(const Printed& prev) {
  return prev.kind == Kind::Punct && prev.spacing == Spacing::Joint &&
         (prev.ch == '-' || prev.ch == '=');
}

bool glues_to_angle(const Printed& prev) {
  return prev.kind != Kind::Punct || prev.spacing == Spacing::Joint;
}

bool glues_after(const Printed& prev, const TokenTree& t, const TokenTree* next) {
  // A prefix `&x`, `-1`, `*p`, `!done`, and a closure's `|x`: never onto a
  // punct, which would then lex as joint.
  bool prefix = t.is_punct('&') || t.is_punct('-') || t.is_punct('*') || t.is_punct('!');
  if ((prefix || t.is_punct('|')) && t.spacing == Spacing::Alone && next != nullptr &&
      !next->is_punct() && (t.is_punct('|') ? opens_closure(prev, t) : expects_operand(prev))) {
    return true;
  }
  if (t.is_punct(':') && t.spacing == Spacing::Alone) {
    return prev.kind == Kind::Punct && prev.ch == ':' && prev.spacing == Spacing::Joint;
  }
  // `panic!(...)`, `#![...]`; a brace group stays apart: `compile_error! { ... }`.
  if (t.is_punct('!') && next != nullptr && next->is_group() &&
      next->delimiter != Delimiter::Brace) {
    return is_name(prev) || is_punct(prev, '#');
  }
  return false;
}

}  // namespace vireo::expand
