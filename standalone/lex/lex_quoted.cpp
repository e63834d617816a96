// Quoted literals: chars, bytes, strings, byte strings and C strings, plain
// and raw, with their suffixes. The end is found first and the contents
// checked after, so an unterminated literal is reported as such whatever it
// holds.
#include "host/text/escape.hpp"
#include "standalone/lex/readers.hpp"

namespace vireo::lexing {
namespace {

bool is_single(QuoteKind k) { return k == QuoteKind::Char || k == QuoteKind::Byte; }

LexMessage unterminated(QuoteKind k) {
  switch (k) {
    case QuoteKind::Char:
      return LexMessage::unterminated_char;
    case QuoteKind::Byte:
      return LexMessage::unterminated_byte;
    case QuoteKind::Str:
      return LexMessage::unterminated_string;
    case QuoteKind::ByteStr:
      return LexMessage::unterminated_byte_string;
    case QuoteKind::CStr:
      return LexMessage::unterminated_c_string;
  }
  return LexMessage::unterminated_string;
}

// From just after the opening quote to just after the closing one. A char
// literal ends early at a `/` or a line break, where the author most likely
// meant a lifetime or forgot the quote.
bool find_end(Scanner& s, char quote) {
  if (quote == '\'' && s.peek() != '\\' && !s.at_end() && s.peek(s.char_len()) == '\'') {
    s.advance(s.char_len() + 1);
    return true;
  }
  while (!s.at_end()) {
    char c = s.peek();
    if (c == quote) {
      s.advance(1);
      return true;
    }
    if (quote == '\'' && (c == '/' || (c == '\n' && s.peek(1) != '\''))) return false;
    s.advance(c == '\\' ? 1 + s.char_len(1) : s.char_len());
  }
  return false;
}

// A character written as itself inside a literal of `kind`.
Result<Unit, LexError> check_plain(const Scanner& s, char32_t c, QuoteKind kind) {
  if (c == '\r' && s.peek(1) != '\n') {
    return s.error_here(is_single(kind) ? LexMessage::must_escape : LexMessage::bare_cr, "\\r");
  }
  if (is_single(kind) && (c == '\n' || c == '\t' || c == '\'')) {
    return s.error_here(LexMessage::must_escape, c == '\n' ? "\\n" : c == '\t' ? "\\t" : "'");
  }
  if (c >= 0x80 && (kind == QuoteKind::Byte || kind == QuoteKind::ByteStr)) {
    return s.error_here(kind == QuoteKind::Byte ? LexMessage::non_ascii_byte
                                                : LexMessage::non_ascii_byte_string);
  }
  if (c == 0 && kind == QuoteKind::CStr) return s.error_here(LexMessage::nul_in_c_string);
  return Unit{};
}

// Checks the contents from `s` up to byte offset `end`; counts the
// characters they stand for.
Result<size_t, LexError> check_contents(Scanner s, uint32_t end, QuoteKind kind) {
  size_t count = 0;
  while (s.mark().offset < end) {
    char32_t c = s.peek_char();
    if (c == '\\') {
      Mark at = s.mark();
      VIREO_TRY(char32_t v, lex_escape(s, kind));
      if (v == 0 && kind == QuoteKind::CStr) return Scanner::error(at, LexMessage::nul_in_c_string);
      count += v != no_char;
      continue;
    }
    VIREO_CHECK(check_plain(s, c, kind));
    s.advance_char();
    ++count;
  }
  return count;
}

Result<Lexeme, LexError> finish(Scanner& s, Mark start) {
  VIREO_CHECK(eat_suffix(s));
  Lexeme l = lexeme(s, LexemeKind::Literal, start);
  l.text = literal_text(s, s.since(start));
  return l;
}

}  // namespace

Result<Lexeme, LexError> lex_quoted(Scanner& s, Mark start, QuoteKind kind) {
  char quote = is_single(kind) ? '\'' : '"';
  s.advance(1);
  Scanner contents = s;
  if (!find_end(s, quote)) return Scanner::error(start, unterminated(kind));
  VIREO_TRY(size_t count, check_contents(contents, s.mark().offset - 1, kind));
  if (is_single(kind) && count != 1) {
    bool empty = count == 0;
    LexMessage id = empty                     ? LexMessage::empty_char
                    : kind == QuoteKind::Char ? LexMessage::char_too_long
                                              : LexMessage::byte_too_long;
    return Scanner::error(start, id);
  }
  return finish(s, start);
}

Result<Lexeme, LexError> lex_raw_string(Scanner& s, Mark start, QuoteKind kind) {
  s.advance(1);  // the `r`
  size_t hashes = 0;
  while (s.peek() == '#') {
    ++hashes;
    s.advance(1);
  }
  if (s.peek() != '"') {
    String bad;
    if (s.at_end()) return Scanner::error(start, LexMessage::unterminated_raw_string);
    append_utf8(bad, s.peek_char());
    return s.error_here(LexMessage::raw_string_delimiter, bad);
  }
  if (hashes > 255) return Scanner::error(start, LexMessage::too_many_hashes);
  s.advance(1);
  String closing = String("\"") + String(hashes, '#');
  size_t close = s.source().find(closing, s.mark().offset);
  if (close == Str::npos) return Scanner::error(start, LexMessage::unterminated_raw_string);
  while (s.mark().offset < close) {
    VIREO_CHECK(check_plain(s, s.peek_char(), kind));
    s.advance_char();
  }
  s.advance(closing.size());
  return finish(s, start);
}

Result<Lexeme, LexError> lex_string(Scanner& s) { return lex_quoted(s, s.mark(), QuoteKind::Str); }

// #"x"    ##"x"##    ##    #"x
// ^~~~    ^~~~~~~    ^^    plain `#`: the string's own error follows
Result<Unit, LexError> check_reserved_hashes(const Scanner& s) {
  if (!s.from(Edition::E2024) || (s.peek(1) != '#' && s.peek(1) != '"')) return Unit{};
  Scanner probe = s;
  while (probe.peek() == '#') probe.advance(1);
  if (probe.peek() != '"') return s.error_here(LexMessage::reserved_hashes);
  probe.advance(1);
  if (!find_end(probe, '"')) return Unit{};
  return s.error_here(LexMessage::reserved_string);
}

}  // namespace vireo::lexing
