// Words: identifiers, raw identifiers, lifetimes and the literals that start
// with a letter prefix (`b'x'`, `b"..."`, `r#"..."#`, `br".."`, `c".."`,
// `cr".."`).

#include "host/base/option.hpp"

#include <utility>
#include "standalone/lex/nfc.hpp"
#include "standalone/lex/readers.hpp"

namespace vireo::lexing {

// ASCII is its own NFC, and nearly every name is ASCII.
Str ident_text(Scanner& s, Str raw) {
  bool ascii = true;
  for (char c : raw) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return raw;
  String nfc = to_nfc(raw);
  return nfc == raw ? raw : s.keep(std::move(nfc));
}

namespace {

// r#name
// ^~~~~~ one ident, `r#` kept in its text.
Result<Lexeme, LexError> lex_raw_ident(Scanner& s, Mark start) {
  s.advance(2);
  Mark name = s.mark();
  s.advance_char();
  eat_ident(s);
  if (!can_be_raw(s.since(name))) {
    return Scanner::error(start, LexMessage::forbidden_raw_ident, s.since(name));
  }
  Lexeme l = lexeme(s, LexemeKind::Ident, start);
  l.text = ident_text(s, s.since(start));
  return l;
}

bool starts_raw_string(const Scanner& s, size_t k) {
  return s.peek(k) == 'r' && (s.peek(k + 1) == '"' || s.peek(k + 1) == '#');
}

// The literal a `b` or `c` prefix starts, if it starts one. C strings came
// with 2021; before, `c"x"` is an ident and a string.
Option<Result<Lexeme, LexError>> lex_prefixed(Scanner& s, Mark start) {
  char p = s.peek();
  if (p == 'r' && s.peek(1) == '#' && is_ident_start(s.peek_char(2)))
    return lex_raw_ident(s, start);
  if (p == 'r' && (s.peek(1) == '"' || s.peek(1) == '#')) {
    return lex_raw_string(s, start, QuoteKind::Str);
  }
  if (p != 'b' && (p != 'c' || !s.from(Edition::E2021))) return none;
  QuoteKind kind = p == 'b' ? QuoteKind::ByteStr : QuoteKind::CStr;
  if (starts_raw_string(s, 1)) {
    s.advance(1);
    return lex_raw_string(s, start, kind);
  }
  if (s.peek(1) == '"' || (p == 'b' && s.peek(1) == '\'')) {
    s.advance(1);
    return lex_quoted(s, start, s.peek() == '\'' ? QuoteKind::Byte : kind);
  }
  return none;
}

// A plain identifier. From 2021, one followed at once by a quote or `#` is
// a prefix the language reserves, not an identifier.
Result<Lexeme, LexError> lex_plain_ident(Scanner& s, Mark start) {
  s.advance_char();
  eat_ident(s);
  char next = s.peek();
  if ((next == '#' || next == '"' || next == '\'') && s.from(Edition::E2021)) {
    return Scanner::error(start, LexMessage::unknown_prefix, s.since(start));
  }
  Lexeme l = lexeme(s, LexemeKind::Ident, start);
  l.text = ident_text(s, s.since(start));
  return l;
}

// The `'` and the name of a lifetime, both spanning the whole lifetime.
void push_lifetime(Scanner& s, Mark start, bool raw, Vec<Lexeme>& out) {
  s.advance(raw ? 3 : 1);
  s.advance_char();
  eat_ident(s);
  Lexeme quote = lexeme(s, LexemeKind::Punct, start);
  quote.ch = '\'';
  quote.spacing = Spacing::Joint;
  out.push_back(quote);
  Lexeme name = lexeme(s, LexemeKind::Ident, start);
  Str written = s.since(start).substr(1);
  name.text = ident_text(s, written);
  out.push_back(name);
}

Result<Unit, LexError> lex_char_literal(Scanner& s, Mark start, Vec<Lexeme>& out) {
  VIREO_TRY(Lexeme literal, lex_quoted(s, start, QuoteKind::Char));
  out.push_back(literal);
  return Unit{};
}

}  // namespace

Result<Lexeme, LexError> lex_word(Scanner& s) {
  Mark start = s.mark();
  if (auto literal = lex_prefixed(s, start)) return std::move(*literal);
  return lex_plain_ident(s, start);
}

// 'a    'r#a    'a'    'ab'    'a#
// ^^    ^~~~    ^~~    ^~~~    ^~ error from 2021: a reserved prefix
// A `'` starts a lifetime when an identifier follows that no `'` closes.
// Raw lifetimes came with 2021; before, `'r#a` is `'r`, `#` and `a`.
Result<Unit, LexError> lex_quote(Scanner& s, Vec<Lexeme>& out) {
  Mark start = s.mark();
  Scanner probe = s;
  probe.advance(1);
  char32_t first = probe.peek_char();
  bool raw = first == 'r' && probe.peek(1) == '#' && is_ident_start(probe.peek_char(2)) &&
             s.from(Edition::E2021);
  bool digit = first >= '0' && first <= '9';
  bool maybe_lifetime = probe.peek(probe.char_len()) != '\'' && (is_ident_start(first) || digit);
  if (!maybe_lifetime) return lex_char_literal(s, start, out);
  probe.advance(raw ? 2 : 0);
  Mark name = probe.mark();
  probe.advance_char();
  eat_ident(probe);
  if (!raw && probe.peek() == '\'') {
    return Scanner::error(start, LexMessage::char_too_long);
  }
  if (digit) return Scanner::error(start, LexMessage::lifetime_starts_with_number);
  if (raw && !can_be_raw(probe.since(name))) {
    return Scanner::error(start, LexMessage::forbidden_raw_lifetime, probe.since(name));
  }
  if (!raw && probe.peek() == '#' && s.from(Edition::E2021)) {
    return Scanner::error(start, LexMessage::unknown_prefix, probe.since(start));
  }
  push_lifetime(s, start, raw, out);
  return Unit{};
}

}  // namespace vireo::lexing
