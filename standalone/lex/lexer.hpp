// A lexer of Rust source text into a flat list of lexemes, the way the
// compiler hands tokens to a macro: one punct per character (joint when the
// next character is punctuation too), a lifetime as a joint `'` and an ident,
// doc comments as `#[doc = "..."]` / `#![doc = "..."]`, groups as open/close
// pairs. Comments and whitespace vanish; identifiers come out in NFC.
#pragma once

#include "host/base/str.hpp"
#include "host/tokens/result.hpp"
#include "standalone/lex/lexeme.hpp"

namespace vireo {

// The lexemes, or the one error that ends lexing.
using LexResult = Result<Lexed, LexError>;

// A fragment of text (a test's, a token the host makes), under the default
// edition.
LexResult lex(Str source, Edition edition = Edition::E2021);

// A whole source file: a first line that starts with `#!` and does not open
// an inner attribute is a shebang, dropped as the compiler drops it.
LexResult lex_file(Str source, Edition edition);

// Takes lexemes in runs as they are made, so that a large file never has
// all its lexemes in memory at once. Their made texts live until the lexing
// call returns.
class LexemeSink {
 public:
  virtual void take(const Lexeme* lexemes, size_t count) = 0;

 protected:
  ~LexemeSink() = default;
};

// lex_file, handing the lexemes to `sink`; on an error, lexing stops there
// and the runs already handed over stand.
Result<Unit, LexError> lex_file_into(Str source, Edition edition, LexemeSink& sink);

}  // namespace vireo
