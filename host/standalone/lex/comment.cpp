// Comments. Plain ones vanish; doc comments keep their text for the
// `#[doc = "..."]` that replaces them.

#include "host/base/option.hpp"
#include "host/standalone/lex/readers.hpp"

namespace vireo::lexing {
namespace {

// A doc comment's text may not hold a CR that does not end a line.
Result<Unit, LexError> check_doc_text(Str text, Mark at) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) {
      return Scanner::error(at, LexMessage::bare_cr_doc);
    }
  }
  return Unit{};
}

// `///` (not `////`) and `//!` are doc comments; the text runs to the end of
// the line.
Result<Option<DocComment>, LexError> lex_line_comment(Scanner& s) {
  Mark start = s.mark();
  char third = s.peek(2);
  bool inner = third == '!';
  bool doc = inner || (third == '/' && s.peek(3) != '/');
  size_t eol = s.source().find('\n', start.offset);
  if (eol == Str::npos) eol = s.source().size();
  s.advance(eol - start.offset);
  if (!doc) return Option<DocComment>();
  Str text = s.since(start).substr(3);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);  // nor in the span
  VIREO_CHECK(check_doc_text(text, start));
  return Option<DocComment>(
      DocComment{inner, String(text), start, static_cast<uint32_t>(text.size() + 3)});
}

// `/** */` and `/*! */` are doc comments, but `/**/` and `/***` are not.
// Block comments nest.
Result<Option<DocComment>, LexError> lex_block_comment(Scanner& s) {
  Mark start = s.mark();
  char third = s.peek(2);
  bool inner = third == '!';
  bool doc = inner || (third == '*' && s.peek(3) != '*' && s.peek(3) != '/');
  s.advance(2);
  size_t depth = 1;
  while (depth > 0) {
    if (s.at_end()) {
      return Scanner::error(
          start, doc ? LexMessage::unterminated_block_doc : LexMessage::unterminated_block_comment);
    }
    if (s.peek() == '/' && s.peek(1) == '*') {
      ++depth;
      s.advance(2);
    } else if (s.peek() == '*' && s.peek(1) == '/') {
      --depth;
      s.advance(2);
    } else {
      s.advance(1);
    }
  }
  if (!doc) return Option<DocComment>();
  Str all = s.since(start);
  Str text = all.substr(3, all.size() - 5);
  VIREO_CHECK(check_doc_text(text, start));
  return Option<DocComment>(
      DocComment{inner, crlf_to_lf(text), start, static_cast<uint32_t>(all.size())});
}

}  // namespace

Result<Option<DocComment>, LexError> lex_comment(Scanner& s) {
  return s.peek(1) == '/' ? lex_line_comment(s) : lex_block_comment(s);
}

}  // namespace vireo::lexing
