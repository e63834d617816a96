/*
 * Tells a comment's kind from its first four characters, then moves the scanner past it, by a
 * search for the line break or by counting nested openers and closers.
 */
#include "host/text/comment.hpp"

namespace vireo::lexing {
namespace {

void skip_line_comment(Scanner& s) {
  size_t here = s.mark().offset;
  size_t eol = s.source().find('\n', here);
  s.advance((eol == Str::npos ? s.source().size() : eol) - here);
}

// Nested comments count: `/* a /* b */` is still open.
bool skip_block_comment(Scanner& s) {
  s.advance(2);
  size_t depth = 1;
  while (depth > 0) {
    if (s.at_end()) return false;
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
  return true;
}

}  // namespace

CommentShape skip_comment(Scanner& s) {
  CommentShape shape;
  shape.line = s.peek(1) == '/';
  // Peeking past the end gives '\0', so a bare `//` ending the text is plain.
  char third = s.peek(2);
  shape.inner = third == '!';
  char doc_mark = shape.line ? '/' : '*';
  // The fourth character keeps `////`, `/***` and `/**/` plain.
  char fourth = s.peek(3);
  shape.doc =
      shape.inner || (third == doc_mark && fourth != doc_mark && (shape.line || fourth != '/'));
  if (shape.line) {
    skip_line_comment(s);
  } else {
    shape.closed = skip_block_comment(s);
  }
  return shape;
}

}  // namespace vireo::lexing
