// What the lexer gives: lexemes and the texts made for them (the one error
// that ends lexing is the scanner's, host/text/scanner.hpp). For the
// standalone host and the tools: the plug-in's tokens come from the
// compiler.
#pragma once

#include <cstdint>

#include "host/base/str.hpp"
#include "host/base/string.hpp"
#include "host/base/vec.hpp"
#include "host/text/scanner.hpp"
#include "host/tokens/token.hpp"

namespace vireo {

enum class LexemeKind : uint8_t { Open, Close, Ident, Punct, Literal };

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

}  // namespace vireo
