// The lexer's readers of each token kind, over the scanner
// (host/text/scanner.hpp). Each starts at the first character of its token
// and leaves the scanner after it, or gives the one error that ends lexing.
#pragma once

#include "host/base/option.hpp"
#include "host/base/str.hpp"
#include "host/base/string.hpp"
#include "host/base/vec.hpp"
#include "host/text/scanner.hpp"
#include "host/tokens/result.hpp"
#include "standalone/lex/lexeme.hpp"

namespace vireo::lexing {

// A lexeme from `at` to the scanner.
inline Lexeme lexeme(const Scanner& s, LexemeKind kind, Mark at) {
  Lexeme l;
  l.kind = kind;
  l.offset = at.offset;
  l.length = s.mark().offset - at.offset;
  l.line = at.line;
  l.column = at.column;
  return l;
}

Result<Lexeme, LexError> lex_number(Scanner& s);
// Idents, raw idents and every prefixed literal (`b'x'`, `r"..."`, `c"..."`).
Result<Lexeme, LexError> lex_word(Scanner& s);
// A `'`: a char literal, or a lifetime as a joint `'` and its name.
Result<Unit, LexError> lex_quote(Scanner& s, Vec<Lexeme>& out);
Result<Lexeme, LexError> lex_string(Scanner& s);
// From 2024, `#"..."` and `##` are reserved: the error a `#` at the scanner
// starts, if any.
Result<Unit, LexError> check_reserved_hashes(const Scanner& s);

// Literal readers shared by lex_word and lex_quote; `start` is where the
// prefix began.
Result<Lexeme, LexError> lex_quoted(Scanner& s, Mark start, QuoteKind kind);
Result<Lexeme, LexError> lex_raw_string(Scanner& s, Mark start, QuoteKind kind);
// An identifier-like suffix after a literal, if any; `_` alone is refused.
Result<Unit, LexError> eat_suffix(Scanner& s);

// Text as the compiler sees it: CRLF line ends read as LF.
String crlf_to_lf(Str raw);
Str literal_text(Scanner& s, Str raw);
// An identifier's text as the compiler sees it: in NFC.
Str ident_text(Scanner& s, Str raw);

// A comment at the scanner (`//` or `/*`): skipped, or a doc comment's text.
struct DocComment {
  bool inner = false;
  String text;
  Mark at;
  uint32_t length = 0;  // the whole comment's bytes
};
Result<Option<DocComment>, LexError> lex_comment(Scanner& s);
// The doc text as the compiler writes it into `#[doc = "..."]`.
String escape_doc(Str text);

}  // namespace vireo::lexing
