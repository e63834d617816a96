// Comments. Plain ones vanish; doc comments keep their text for the
// `#[doc = "..."]` that replaces them.

#include "host/text/comment.hpp"
#include "host/base/option.hpp"
#include "standalone/lex/readers.hpp"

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

}  // namespace

Result<Option<DocComment>, LexError> lex_comment(Scanner& s) {
  Mark start = s.mark();
  CommentShape shape = skip_comment(s);
  if (!shape.closed) {
    return Scanner::error(start, shape.doc ? LexMessage::unterminated_block_doc
                                           : LexMessage::unterminated_block_comment);
  }
  if (!shape.doc) return Option<DocComment>();
  Str all = s.since(start);
  if (shape.line) {
    // The text runs to the end of the line.
    Str text = all.substr(3);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);  // nor in the span
    VIREO_CHECK(check_doc_text(text, start));
    return Option<DocComment>(
        DocComment{shape.inner, String(text), start, static_cast<uint32_t>(text.size() + 3)});
  }
  Str text = all.substr(3, all.size() - 5);
  VIREO_CHECK(check_doc_text(text, start));
  return Option<DocComment>(
      DocComment{shape.inner, crlf_to_lf(text), start, static_cast<uint32_t>(all.size())});
}

}  // namespace vireo::lexing
