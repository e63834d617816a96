// A lexer of Rust source text into a flat list of lexemes, the way the
// compiler hands tokens to a macro: one punct per character (joint when the
// next character is punctuation too), a lifetime as a joint `'` and an ident,
// doc comments as `#[doc = "..."]` / `#![doc = "..."]`, groups as open/close
// pairs. Comments and whitespace vanish; identifiers come out in NFC.
#pragma once

#include <cstdint>

#include "host/base/str.hpp"
#include "host/base/string.hpp"
#include "host/base/vec.hpp"
#include "host/result.hpp"
#include "host/token.hpp"

namespace vireo {

enum class LexemeKind : uint8_t { Open, Close, Ident, Punct, Literal };

// The editions whose tokens differ. 2015 and 2018 lex alike.
enum class Edition : uint8_t { E2015, E2018, E2021, E2024 };

struct Lexeme {
  LexemeKind kind;
  Delimiter delimiter = Delimiter::None;  // Open, Close
  Spacing spacing = Spacing::Alone;       // Punct
  char ch = 0;                            // Punct
  // Ident (with `r#`, in NFC), Literal as the compiler reads it. Views the
  // source, or Lexed::made where the token differs from its bytes.
  Str text;
  uint32_t offset = 0;  // byte offset of the source the token stands for
  uint32_t length = 0;  // bytes; a lifetime's `'` and name, and every token
                        // of a doc comment, cover the whole lifetime or comment
  uint32_t line = 1;    // 1-based, of `offset`
  uint32_t column = 1;  // 1-based, in characters
};

// Lexemes that view the source they were lexed from (which must outlive
// them) and the texts made for them. Moving keeps the views valid.
struct Lexed {
  Vec<Lexeme> lexemes;
  Vec<String> made;
};

struct LexError {
  String message;
  uint32_t offset = 0;
  uint32_t line = 1;
  uint32_t column = 1;
};

// The lexemes, or the one error that ends lexing.
using LexResult = Result<Lexed, LexError>;

// Text the core lexes: a fragment, under the default edition.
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
