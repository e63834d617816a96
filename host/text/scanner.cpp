/*
 * Moves the reading position through UTF-8 source, keeping offset, line and column in step, and
 * builds lexing errors from a mark. Offsets count bytes and columns count characters, so the loops
 * here step whole characters once they leave ASCII.
 */
#include "host/text/scanner.hpp"

#include "host/base/fill_holes.hpp"
#include "host/tokens/result_errors.hpp"

namespace vireo::lexing {
namespace {

// Expanded from the same list as LexMessage, so an enumerator's value is the index of its text.
constexpr Str message_texts[] = {
#define VIREO_LEX_ERROR(id, text) text,
#include "host/text/lex_errors.def"
#undef VIREO_LEX_ERROR
};

}  // namespace

void Scanner::advance_slow(size_t bytes) {
  size_t end = pos_.offset + bytes < src_.size() ? pos_.offset + bytes : src_.size();
  for (size_t i = pos_.offset; i < end; ++i) {
    auto b = static_cast<unsigned char>(src_[i]);
    if (b == '\n') {
      ++pos_.line;
      pos_.column = 1;
    } else if (!is_continuation(b)) {
      ++pos_.column;  // columns count characters, not bytes
    }
  }
  pos_.offset = static_cast<uint32_t>(end);
}

void Scanner::skip_whitespace() {
  while (!at_end()) {
    char c = peek();
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      advance(1);
    } else if (static_cast<unsigned char>(c) >= 0x80 && is_whitespace(peek_char())) {
      advance_char();
    } else {
      return;
    }
  }
}

Str Scanner::keep(String text) {
  if (made_ == nullptr) return {};
  made_->push_back(vireo::move(text));
  return made_->back();
}

LexError Scanner::error(Mark at, LexMessage id, Str hole) {
  String message = fill_holes(message_texts[static_cast<size_t>(id)], {{"text", hole}});
  return LexError{vireo::move(message), at.offset, at.line, at.column};
}

bool is_ident_start(char32_t c) { return c == '_' || is_xid_start(c); }

bool can_be_raw(Str name) {
  return name != "_" && name != "crate" && name != "self" && name != "super" && name != "Self";
}

bool is_ident_continue(char32_t c) { return is_xid_continue(c); }

// Takes continuing characters from the first one on, digits included; whether an identifier may
// start here is for the caller to test.
void eat_ident(Scanner& s) {
  while (!s.at_end()) {
    auto b = static_cast<unsigned char>(s.peek());
    // Setting bit 0x20 folds capitals onto small letters, and unsigned subtraction wraps for
    // smaller values, so one comparison tests a whole range: 'Q', 0x51, becomes 0x71, 16 past 'a'.
    unsigned lower = b | 0x20u;
    bool ascii_word = lower - 'a' < 26u || b - unsigned{'0'} < 10u || b == '_';
    if (ascii_word) {
      s.advance(1);
    } else if (b >= 0x80 && is_ident_continue(s.peek_char())) {
      s.advance_char();
    } else {
      return;
    }
  }
}

}  // namespace vireo::lexing

// Every Result that can hold a LexError: the lexer's and the escape reader's.
VIREO_RESULT_ERROR(vireo::LexError)
