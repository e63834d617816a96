// What lexing Rust source text gives: lexemes, the texts made for them,
// and the one error that ends lexing. The scanner and escape reader here
// work in these terms; the lexer itself (host/standalone/lex/) is for the
// standalone host and the tools, since the plug-in's tokens come from the
// compiler.
#pragma once

#include <cstdint>

#include "host/base/str.hpp"
#include "host/base/string.hpp"
#include "host/base/vec.hpp"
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

}  // namespace vireo
