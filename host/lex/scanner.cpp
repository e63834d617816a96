/*
 * Steps through source text while keeping byte offset, line and column together, and stamps
 * lexemes and errors with positions marked earlier. The identifier helpers consume input through
 * the scanner's own advance calls, so the position follows them. Error wording comes from a table
 * generated out of lex_errors.def and indexed by message id.
 */
#include "host/lex/scanner.hpp"

#include <cstring>

namespace vireo::lexing {
namespace {

constexpr std::string_view message_texts[] = {
#define VIREO_LEX_ERROR(id, text) text,
#include "host/lex/lex_errors.def"
#undef VIREO_LEX_ERROR
};

}  // namespace

// A step past the end of the source stops at the end. From column 1, the three bytes of `é` and a
// newline give column 2, then column 1 of the next line.
void Scanner::advance_slow(size_t bytes) {
  size_t end = std::min(src_.size(), pos_.offset + bytes);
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

Lexeme Scanner::lexeme(LexemeKind kind, Mark at) const {
  Lexeme l;
  l.kind = kind;
  l.offset = at.offset;
  l.line = at.line;
  l.column = at.column;
  return l;
}

// Only the first `{}` is filled; a text without one ignores `hole`.
LexError Scanner::error(Mark at, LexMessage id, std::string_view hole) {
  std::string_view text = message_texts[static_cast<size_t>(id)];
  std::string message;
  size_t h = text.find("{}");
  if (h == std::string_view::npos) {
    message = text;
  } else {
    message.append(text.substr(0, h)).append(hole).append(text.substr(h + 2));
  }
  return LexError{std::move(message), at.offset, at.line, at.column};
}

// CR LF becomes LF, while a CR not followed by LF stays.
std::string literal_text(std::string_view raw) {
  if (std::memchr(raw.data(), '\r', raw.size()) == nullptr) return std::string(raw);
  std::string out;
  out.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    out += raw[i];
  }
  return out;
}

bool is_ident_start(char32_t c) { return c == '_' || is_xid_start(c); }

bool is_ident_continue(char32_t c) { return is_xid_continue(c); }

void eat_ident(Scanner& s) {
  while (!s.at_end()) {
    auto b = static_cast<unsigned char>(s.peek());
    // Setting bit 0x20 folds `A` onto `a`. Bytes below a range wrap to large unsigned values, so
    // one comparison tests both its ends.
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

void eat_suffix(Scanner& s) {
  if (!s.at_end() && is_ident_start(s.peek_char())) {
    s.advance_char();
    eat_ident(s);
  }
}

}  // namespace vireo::lexing
