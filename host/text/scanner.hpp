// The lexer's reading position over the source, shared by the readers of
// each token kind (standalone/lex/), the escape reader, and the
// splitting of a crate path's text (host/syntax/path_text.hpp); with the
// editions it tells apart and the one error that ends lexing.
#pragma once

#include <cstdint>

#include "host/base/option.hpp"
#include "host/base/str.hpp"
#include "host/base/string.hpp"
#include "host/base/utf8.hpp"
#include "host/base/vec.hpp"
#include "host/text/unicode.hpp"

namespace vireo {

// The editions whose tokens differ. 2015 and 2018 lex alike.
enum class Edition : uint8_t { E2015, E2018, E2021, E2024 };

struct LexError {
  String message;
  uint32_t offset = 0;
  uint32_t line = 1;
  uint32_t column = 1;
};

}  // namespace vireo

namespace vireo::lexing {

enum class LexMessage : uint8_t {
#define VIREO_LEX_ERROR(id, text) id,
#include "host/text/lex_errors.def"
#undef VIREO_LEX_ERROR
};

struct Mark {
  uint32_t offset = 0;
  uint32_t line = 1;
  uint32_t column = 1;
};

class Scanner {
 public:
  // `made` keeps the texts of tokens that differ from their bytes; nothing
  // is kept without it (a scanner that only measures).
  explicit Scanner(Str source, Edition edition = Edition::E2021, Vec<String>* made = nullptr)
      : src_(source), made_(made), edition_(edition) {}

  bool from(Edition e) const { return edition_ >= e; }

  bool at_end() const { return pos_.offset >= src_.size(); }
  // The byte `k` ahead, or '\0' past the end.
  char peek(size_t k = 0) const {
    size_t i = pos_.offset + k;
    return i < src_.size() ? src_[i] : '\0';
  }
  // The character `k` bytes ahead; `k` must fall on a character boundary.
  char32_t peek_char(size_t k = 0) const {
    size_t i = pos_.offset + k;
    return i < src_.size() ? decode_utf8(src_, i).ch : U'\0';
  }
  uint32_t char_len(size_t k = 0) const {
    size_t i = pos_.offset + k;
    return i < src_.size() ? decode_utf8(src_, i).len : 0;
  }
  bool starts_with(Str s) const { return src_.substr(pos_.offset, s.size()) == s; }

  void advance(size_t bytes) {
    // Most steps are one ASCII byte that is not a line break.
    if (bytes == 1 && pos_.offset < src_.size() && src_[pos_.offset] != '\n' &&
        static_cast<unsigned char>(src_[pos_.offset]) < 0x80) {
      ++pos_.offset;
      ++pos_.column;
      return;
    }
    advance_slow(bytes);
  }
  // A byte order mark is not text: it takes no column.
  void skip_bom() {
    if (pos_.offset == 0 && starts_with("\xEF\xBB\xBF")) pos_.offset = 3;
  }
  void advance_char() { advance(char_len()); }
  void skip_whitespace();

  Mark mark() const { return pos_; }
  Str since(Mark m) const { return src_.substr(m.offset, pos_.offset - m.offset); }
  Str source() const { return src_; }

  // `text` kept for the lexemes to view.
  Str keep(String text);
  static LexError error(Mark at, LexMessage id, Str hole = {});
  LexError error_here(LexMessage id, Str hole = {}) const { return error(pos_, id, hole); }

 private:
  void advance_slow(size_t bytes);

  Str src_;
  Mark pos_;
  Vec<String>* made_;
  Edition edition_;
};

// The kind of quoted literal an escape is in.
enum class QuoteKind : uint8_t { Char, Byte, Str, ByteStr, CStr };

bool is_ident_start(char32_t c);
// Whether `r#` can make `name` a raw identifier or lifetime: not `_` and no
// path keyword.
bool can_be_raw(Str name);
bool is_ident_continue(char32_t c);
void eat_ident(Scanner& s);

}  // namespace vireo::lexing
