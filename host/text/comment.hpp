// Where a comment ends and what it is, by the compiler's rules: `//` runs to
// the end of its line, `/* */` nests. `///` (not `////`), `//!`, `/** */`
// (not `/**/` nor `/***`) and `/*! */` are doc comments, which the compiler
// turns into `#[doc]` attributes; every other comment is whitespace. The
// lexer of whole files and the splitter of a crate path's text both read
// comments through this.
#pragma once

#include "host/text/scanner.hpp"

namespace vireo::lexing {

struct CommentShape {
  bool doc = false;
  bool inner = false;  // `//!`, `/*!`
  bool closed = true;  // false for a `/*` that the text never closes
  bool line = false;   // `//`
};

// Whether a comment starts at the scanner.
inline bool at_comment(const Scanner& s) {
  return s.peek() == '/' && (s.peek(1) == '/' || s.peek(1) == '*');
}

// Passes over the comment at the scanner (`at_comment`): to the end of its
// line (the line break stays), past its last `*/`, or to the end of the text
// when it is never closed.
CommentShape skip_comment(Scanner& s);

}  // namespace vireo::lexing
