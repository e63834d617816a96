// The lexer's main loop: whitespace, comments, delimiters and punctuation
// here; each kind of word, number and literal in its own reader.
#include "standalone/lex/lexer.hpp"

#include <utility>

#include "host/base/hex.hpp"
#include "host/base/utf8.hpp"
#include "host/text/comment.hpp"
#include "host/tokens/punct.hpp"
#include "standalone/lex/readers.hpp"

namespace vireo {
namespace {

using lexing::LexMessage;
using lexing::Mark;
using lexing::Scanner;

// Where an unclosed delimiter opened.
struct OpenDelimiter {
  Delimiter delimiter;
  Mark at;
};

class Lexer {
 public:
  // Hands lexemes to `sink` as it goes when given one; else keeps them all.
  Lexer(Str source, Edition edition, LexemeSink* sink = nullptr)
      : s_(source, edition, &out_.made), sink_(sink) {}
  // Drops a shebang line first when `file`.
  LexResult run(bool file);

 private:
  Result<Unit, LexError> step();
  Result<Unit, LexError> open(Mark at, Delimiter d);
  Result<Unit, LexError> close(Mark at, Delimiter d, char ch);
  // Inline: it runs for most tokens.
  Result<Unit, LexError> push(Result<Lexeme, LexError>&& lexeme) {
    if (!lexeme.ok()) return std::move(lexeme).error();
    out_.lexemes.push_back(*lexeme);
    return Unit{};
  }
  void punct(Mark at, char ch);
  void doc_comment(const lexing::DocComment& doc);
  void skip_shebang();
  void flush(bool all);
  LexError unknown_token() const;

  Lexed out_;  // before s_, which keeps its made texts
  Scanner s_;
  LexemeSink* sink_;
  Vec<OpenDelimiter> open_;
};

// All but the last lexeme, which a punct after it may still make joint.
void Lexer::flush(bool all) {
  Vec<Lexeme>& out = out_.lexemes;
  size_t n = all ? out.size() : out.size() - 1;
  sink_->take(out.data(), n);
  out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n));
}

// A punct is joint when the token right after it, with nothing between, is
// a punct too; a comment in between makes it alone.
void Lexer::punct(Mark at, char ch) {
  Vec<Lexeme>& out = out_.lexemes;
  if (!out.empty()) {
    Lexeme& prev = out.back();
    if (prev.kind == LexemeKind::Punct && prev.offset + prev.length == at.offset &&
        prev.spacing == Spacing::Alone && prev.ch != '\'') {
      prev.spacing = Spacing::Joint;
    }
  }
  s_.advance(1);
  Lexeme l = lexing::lexeme(s_, LexemeKind::Punct, at);
  l.ch = ch;
  out.push_back(l);
}

// ///text     becomes   # [doc = "text"]
// //!text     becomes   # ! [doc = "text"]
// every token spanning the whole comment, every punct alone: the puncts are
// pushed here, not through punct(), so none joins its neighbours.
void Lexer::doc_comment(const lexing::DocComment& doc) {
  Vec<Lexeme>& out = out_.lexemes;
  auto make = [&](LexemeKind kind) {
    Lexeme l = lexing::lexeme(s_, kind, doc.at);
    l.length = doc.length;
    return l;
  };
  Lexeme hash = make(LexemeKind::Punct);
  hash.ch = '#';
  out.push_back(hash);
  if (doc.inner) {
    Lexeme bang = make(LexemeKind::Punct);
    bang.ch = '!';
    out.push_back(bang);
  }
  Lexeme open = make(LexemeKind::Open);
  open.delimiter = Delimiter::Bracket;
  out.push_back(open);
  Lexeme name = make(LexemeKind::Ident);
  name.text = "doc";
  out.push_back(name);
  Lexeme eq = make(LexemeKind::Punct);
  eq.ch = '=';
  out.push_back(eq);
  Lexeme text = make(LexemeKind::Literal);
  text.text = s_.keep(String("\"") + lexing::escape_doc(doc.text) + "\"");
  out.push_back(text);
  Lexeme close = make(LexemeKind::Close);
  close.delimiter = Delimiter::Bracket;
  out.push_back(close);
}

Result<Unit, LexError> Lexer::open(Mark at, Delimiter d) {
  s_.advance(1);
  Lexeme l = lexing::lexeme(s_, LexemeKind::Open, at);
  l.delimiter = d;
  open_.push_back(OpenDelimiter{d, at});
  out_.lexemes.push_back(l);
  return Unit{};
}

Result<Unit, LexError> Lexer::close(Mark at, Delimiter d, char ch) {
  String text(1, ch);
  if (open_.empty()) return Scanner::error(at, LexMessage::unexpected_close, text);
  if (open_.back().delimiter != d) return Scanner::error(at, LexMessage::mismatched_close, text);
  open_.pop_back();
  s_.advance(1);
  Lexeme l = lexing::lexeme(s_, LexemeKind::Close, at);
  l.delimiter = d;
  out_.lexemes.push_back(l);
  return Unit{};
}

// Shown as the compiler shows it: printable ASCII as itself, anything else
// as `\u{..}` (`\u{0}` for NUL, `\u{20ac}` for the euro sign).
LexError Lexer::unknown_token() const {
  char32_t c = s_.peek_char();
  String shown;
  if (c >= 0x20 && c < 0x7f) {
    shown += static_cast<char>(c);
  } else {
    append_unicode_escape(shown, c);
  }
  return s_.error_here(LexMessage::unknown_token, shown);
}

// #!/usr/bin/env run       dropped
// #! // note \n [attr]     an inner attribute: kept
// The line is a shebang unless the first token after `#!`, past whitespace
// and plain comments, is a `[`.
void Lexer::skip_shebang() {
  if (!s_.starts_with("#!")) return;
  Scanner probe = s_;
  probe.advance(2);
  for (;;) {
    probe.skip_whitespace();
    if (!lexing::at_comment(probe)) break;
    auto comment = lexing::lex_comment(probe);
    if (!comment.ok() || comment->has_value()) break;
  }
  if (probe.peek() == '[') return;
  size_t eol = s_.source().find('\n', s_.mark().offset);
  s_.advance((eol == Str::npos ? s_.source().size() : eol) - s_.mark().offset);
}

Result<Unit, LexError> Lexer::step() {
  Mark at = s_.mark();
  char c = s_.peek();
  if (Delimiter d = opened_by(c); d != Delimiter::None) return open(at, d);
  if (Delimiter d = closed_by(c); d != Delimiter::None) return close(at, d, c);
  switch (c) {
    case '\'':
      return lexing::lex_quote(s_, out_.lexemes);
    case '"':
      return push(lexing::lex_string(s_));
    default:
      break;
  }
  if (lexing::at_comment(s_)) {
    VIREO_TRY(Option<lexing::DocComment> doc, lexing::lex_comment(s_));
    if (doc) doc_comment(*doc);
    return Unit{};
  }
  if (c >= '0' && c <= '9') return push(lexing::lex_number(s_));
  if (lexing::is_ident_start(s_.peek_char())) return push(lexing::lex_word(s_));
  if (!is_punct_char(c)) return unknown_token();
  if (c == '#') VIREO_CHECK(lexing::check_reserved_hashes(s_));
  punct(at, c);
  return Unit{};
}

LexResult Lexer::run(bool file) {
  constexpr size_t run_length = 4096;
  out_.lexemes.reserve(sink_ != nullptr ? run_length + 16 : s_.source().size() / 4);
  s_.skip_bom();
  if (file) skip_shebang();
  for (s_.skip_whitespace(); !s_.at_end(); s_.skip_whitespace()) {
    VIREO_CHECK(step());
    if (sink_ != nullptr && out_.lexemes.size() >= run_length) flush(false);
  }
  if (!open_.empty()) {
    Mark unclosed = open_.back().at;
    return Scanner::error(unclosed, LexMessage::unclosed_delimiter);
  }
  if (sink_ != nullptr) flush(true);
  return std::move(out_);
}

// Where the first ill-formed byte sits, for the error.
LexError invalid_utf8(Str source, size_t bad) {
  Scanner s(source.substr(0, bad));
  s.advance(bad);
  return s.error_here(LexMessage::invalid_utf8);
}

}  // namespace

LexResult lex(Str source, Edition edition) {
  size_t bad = first_invalid_utf8(source);
  if (bad != source.size()) return invalid_utf8(source, bad);
  return Lexer(source, edition).run(false);
}

LexResult lex_file(Str source, Edition edition) {
  size_t bad = first_invalid_utf8(source);
  if (bad != source.size()) return invalid_utf8(source, bad);
  return Lexer(source, edition).run(true);
}

Result<Unit, LexError> lex_file_into(Str source, Edition edition, LexemeSink& sink) {
  size_t bad = first_invalid_utf8(source);
  if (bad != source.size()) return invalid_utf8(source, bad);
  VIREO_CHECK(Lexer(source, edition, &sink).run(true));
  return Unit{};
}

}  // namespace vireo
