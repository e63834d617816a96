// A lexer of Rust source text into a flat list of lexemes, the way the
// compiler hands tokens to a macro: one punct per character (joint when the
// next character is punctuation too), a lifetime as a joint `'` and an ident,
// doc comments as `#[doc = "..."]` / `#![doc = "..."]`, groups as open/close
// pairs. Comments and whitespace vanish.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/token.hpp"

namespace vireo {

enum class LexemeKind : uint8_t { Open, Close, Ident, Punct, Literal };

struct Lexeme {
  LexemeKind kind;
  Delimiter delimiter = Delimiter::None;  // Open, Close
  Spacing spacing = Spacing::Alone;       // Punct
  char ch = 0;                            // Punct
  std::string text;                       // Ident (with `r#`), Literal as written
  uint32_t offset = 0;                    // byte offset of the lexeme in the source
  uint32_t line = 1;                      // 1-based
  uint32_t column = 1;                    // 1-based, in characters
};

struct LexError {
  std::string message;
  uint32_t offset = 0;
  uint32_t line = 1;
  uint32_t column = 1;
};

using LexResult = std::variant<std::vector<Lexeme>, LexError>;

LexResult lex(std::string_view source);

}  // namespace vireo
