// The lexer's main loop: whitespace, comments, delimiters and punctuation
// here; each kind of word, number and literal in its own reader.
#include "host/lex/lexer.hpp"

#include <optional>

#include "host/lex/scanner.hpp"
#include "host/punct.hpp"

namespace vireo {
namespace {

using lexing::LexMessage;
using lexing::LexOr;
using lexing::Mark;
using lexing::Scanner;

// Turns the source into `out_` one step at a time. `run` alternates between skipping whitespace
// and calling `step`, which reads one token or comment from the shared scanner `s_`. A step that
// returns a value returns the error that ends the run, so a caller gets either the complete list
// or that error.
class Lexer {
 public:
  explicit Lexer(std::string_view source) : s_(source) {}
  LexResult run();

 private:
  std::optional<LexError> step();
  std::optional<LexError> open(Mark at, Delimiter d);
  std::optional<LexError> close(Mark at, Delimiter d, char ch);
  std::optional<LexError> push(LexOr<Lexeme> lexeme);
  void punct(Mark at, char ch);
  void doc_comment(const lexing::DocComment& doc);
  void skip_whitespace();
  LexError unknown_token() const;

  Scanner s_;
  std::vector<Lexeme> out_;
  // Indices and not pointers, since `out_` may reallocate as it grows.
  std::vector<size_t> open_;  // indices of the unclosed Open lexemes
};

void Lexer::skip_whitespace() {
  while (!s_.at_end()) {
    char c = s_.peek();
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      s_.advance(1);
    } else if (lexing::is_whitespace(s_.peek_char())) {
      s_.advance_char();
    } else {
      return;
    }
  }
}

// A punct is joint when the token right after it, with nothing between, is
// a punct too; a comment in between makes it alone.
void Lexer::punct(Mark at, char ch) {
  if (!out_.empty()) {
    Lexeme& prev = out_.back();
    // A punct starts out alone and turns joint only when its neighbour arrives. For `+=` at offset
    // 4, `+` is pushed alone; then `=` at offset 5 finds 4 + 1 == 5 and makes `+` joint. A
    // lifetime's quote keeps the spacing its reader gave it.
    if (prev.kind == LexemeKind::Punct && prev.offset + 1 == at.offset &&
        prev.spacing == Spacing::Alone && prev.ch != '\'') {
      prev.spacing = Spacing::Joint;
    }
  }
  Lexeme l = s_.lexeme(LexemeKind::Punct, at);
  l.ch = ch;
  out_.push_back(std::move(l));
}

// ///text     becomes   # [doc = "text"]
// //!text     becomes   # ! [doc = "text"]
// every token at the comment's start, every punct alone: the puncts are
// pushed here, not through punct(), so none joins its neighbours.
void Lexer::doc_comment(const lexing::DocComment& doc) {
  auto make = [&](LexemeKind kind) { return s_.lexeme(kind, doc.at); };
  Lexeme hash = make(LexemeKind::Punct);
  hash.ch = '#';
  out_.push_back(hash);
  if (doc.inner) {
    Lexeme bang = make(LexemeKind::Punct);
    bang.ch = '!';
    out_.push_back(bang);
  }
  // The bracket pair bypasses `open_`: both halves are pushed here, so it cannot upset the balance
  // check.
  Lexeme open = make(LexemeKind::Open);
  open.delimiter = Delimiter::Bracket;
  out_.push_back(open);
  Lexeme name = make(LexemeKind::Ident);
  name.text = "doc";
  out_.push_back(std::move(name));
  Lexeme eq = make(LexemeKind::Punct);
  eq.ch = '=';
  out_.push_back(eq);
  Lexeme text = make(LexemeKind::Literal);
  text.text = "\"" + lexing::escape_doc(doc.text) + "\"";
  out_.push_back(std::move(text));
  Lexeme close = make(LexemeKind::Close);
  close.delimiter = Delimiter::Bracket;
  out_.push_back(close);
}

std::optional<LexError> Lexer::open(Mark at, Delimiter d) {
  Lexeme l = s_.lexeme(LexemeKind::Open, at);
  l.delimiter = d;
  // Taken before the push, so the size is the index this lexeme is about to get.
  open_.push_back(out_.size());
  out_.push_back(std::move(l));
  s_.advance(1);
  return std::nullopt;
}

std::optional<LexError> Lexer::close(Mark at, Delimiter d, char ch) {
  std::string text(1, ch);
  if (open_.empty()) return Scanner::error(at, LexMessage::unexpected_close, text);
  // Only the innermost open group may close: in `([)` the `)` meets `[`, and the error is placed
  // at the `)`.
  if (out_[open_.back()].delimiter != d)
    return Scanner::error(at, LexMessage::mismatched_close, text);
  open_.pop_back();
  Lexeme l = s_.lexeme(LexemeKind::Close, at);
  l.delimiter = d;
  out_.push_back(std::move(l));
  s_.advance(1);
  return std::nullopt;
}

std::optional<LexError> Lexer::push(LexOr<Lexeme> lexeme) {
  if (auto* e = std::get_if<LexError>(&lexeme)) return std::move(*e);
  out_.push_back(std::move(std::get<Lexeme>(lexeme)));
  return std::nullopt;
}

LexError Lexer::unknown_token() const {
  char32_t c = s_.peek_char();
  std::string shown;
  if (lexing::is_printable(c)) {
    lexing::append_utf8(shown, c);
  } else {
    // An unprintable character could be invisible in the message, so its bytes go through
    // `escape_doc` first.
    shown = lexing::escape_doc(s_.source().substr(s_.mark().offset, s_.char_len()));
  }
  return s_.error_here(LexMessage::unknown_token, shown);
}

// Expects the scanner on the first character of a token or comment, not on whitespace or at the
// end; `run` sees to both.
std::optional<LexError> Lexer::step() {
  Mark at = s_.mark();
  char c = s_.peek();
  switch (c) {
    case '(':
      return open(at, Delimiter::Parenthesis);
    case '[':
      return open(at, Delimiter::Bracket);
    case '{':
      return open(at, Delimiter::Brace);
    case ')':
      return close(at, Delimiter::Parenthesis, c);
    case ']':
      return close(at, Delimiter::Bracket, c);
    case '}':
      return close(at, Delimiter::Brace, c);
    case '\'':
      // A lifetime makes two lexemes, which `push` cannot take, so this reader is given `out_`
      // itself.
      return lexing::lex_quote(s_, out_);
    case '"':
      return push(lexing::lex_string(s_));
    default:
      break;
  }
  // Tested before the punct branch, which would otherwise take the slash as an operator.
  if (c == '/' && (s_.peek(1) == '/' || s_.peek(1) == '*')) {
    auto comment = lexing::lex_comment(s_);
    if (auto* e = std::get_if<LexError>(&comment)) return std::move(*e);
    // An ordinary comment gives an empty optional and leaves no lexeme behind.
    if (auto& doc = std::get<std::optional<lexing::DocComment>>(comment)) doc_comment(*doc);
    return std::nullopt;
  }
  if (c >= '0' && c <= '9') return push(lexing::lex_number(s_));
  if (lexing::is_ident_start(s_.peek_char())) return push(lexing::lex_word(s_));
  if (!is_punct_char(c)) return unknown_token();
  punct(at, c);
  s_.advance(1);
  return std::nullopt;
}

LexResult Lexer::run() {
  // A guess of one lexeme per four bytes, to spare reallocations; denser source still grows the
  // vector.
  out_.reserve(s_.source().size() / 4);
  s_.skip_bom();
  for (skip_whitespace(); !s_.at_end(); skip_whitespace()) {
    if (auto e = step()) return std::move(*e);
  }
  if (!open_.empty()) {
    // The innermost unclosed group is the one reported: for `( [` that is the `[`. `error`
    // supplies only the message, and the position comes from the lexeme.
    const Lexeme& unclosed = out_[open_.back()];
    return LexError{Scanner::error(Mark{}, LexMessage::unclosed_delimiter).message, unclosed.offset,
                    unclosed.line, unclosed.column};
  }
  return std::move(out_);
}

// Where the first ill-formed byte sits, for the error.
LexError invalid_utf8(std::string_view source, size_t bad) {
  Scanner s(source.substr(0, bad));
  s.advance(bad);
  return s.error_here(LexMessage::invalid_utf8);
}

}  // namespace

LexResult lex(std::string_view source) {
  // Checked before any reader runs, since they decode characters as they go. A result equal to the
  // size means that no bad byte was found.
  size_t bad = lexing::first_invalid_utf8(source);
  if (bad != source.size()) return invalid_utf8(source, bad);
  return Lexer(source).run();
}

}  // namespace vireo
