#include "host/syntax/path_text.hpp"

#include "host/base/out_of_line.hpp"
#include "host/base/utf8.hpp"
#include "host/syntax/cursor.hpp"
#include "host/syntax/syntax_message.hpp"
#include "host/text/comment.hpp"
#include "host/text/scanner.hpp"
#include "host/tokens/nested_trees.hpp"
#include "host/tokens/punct.hpp"

namespace vireo {
namespace {

using lexing::Scanner;

// The punctuation this splitter takes: all but `#` (raw strings, reserved
// prefixes).
bool takes_punct(char c) { return is_punct_char(c) && c != '#'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool starts_ident(const Scanner& s, size_t k) { return lexing::is_ident_start(s.peek_char(k)); }

// The identifier at the cursor, whose first character starts one: one
// function for the three places that take one.
VIREO_OUT_OF_LINE Str take_ident(Scanner& s) {
  lexing::Mark name = s.mark();
  s.advance_char();
  lexing::eat_ident(s);
  return s.since(name);
}

// The next token's trees, pushed onto `out`; false for what this splitter
// does not take.
bool next_token(Scanner& s, Span span, TokenStream& out) {
  lexing::Mark start = s.mark();
  char c = s.peek();
  if (c == 'r' && s.peek(1) == '#' && starts_ident(s, 2)) {
    s.advance(2);
    if (!lexing::can_be_raw(take_ident(s))) return false;
  } else if (starts_ident(s, 0)) {
    take_ident(s);
  } else if (c == '\'') {
    // A lifetime, as a joint `'` and its name; `'a'` would be a character.
    if (!starts_ident(s, 1) || (s.peek(1) == 'r' && s.peek(2) == '#')) return false;
    s.advance(1);
    Str name = take_ident(s);
    if (s.peek() == '\'') return false;
    out.push(TokenTree::punct('\'', Spacing::Joint, span));
    out.push(TokenTree::ident(name, span));
    return true;
  } else if (is_digit(c)) {
    while (is_digit(s.peek()) || s.peek() == '_') s.advance(1);
    // A suffix, a float or another base: none of them is taken.
    if (s.peek() == '.' || starts_ident(s, 0) || is_digit(s.peek())) return false;
    out.push(TokenTree::literal(s.since(start), span));
    return true;
  } else if (takes_punct(c)) {
    s.advance(1);
    // Joint before any punctuation, as the compiler has it; a comment is
    // whitespace, so `:/**/:` is no `::`.
    bool joint = is_punct_char(s.peek()) && !lexing::at_comment(s);
    Spacing spacing = joint ? Spacing::Joint : Spacing::Alone;
    out.push(TokenTree::punct(c, spacing, span));
    return true;
  } else {
    return false;
  }
  // An identifier: one that a quote or `#` follows is a literal's prefix, or
  // reserved, to the compiler.
  if (s.peek() == '\'' || s.peek() == '"' || s.peek() == '#') return false;
  out.push(TokenTree::ident(s.since(start), span));
  return true;
}

// What the caller reports in its own words (parse_path does); made only when
// the text is refused.
VIREO_OUT_OF_LINE Failed refusal(Span span) {
  return fail_at(span, syntax_message(SyntaxMessage::unexpected_token));
}

}  // namespace

Result<TokenStream> split_path_text(Str text, Span span) {
  // The scanner reads valid UTF-8 only. A string literal's value always is;
  // the text of a call from elsewhere may not be.
  if (first_invalid_utf8(text) != text.size()) return refusal(span);
  Scanner s(text);
  NestedTrees trees;
  for (s.skip_whitespace(); !s.at_end(); s.skip_whitespace()) {
    char c = s.peek();
    if (lexing::at_comment(s)) {
      // A doc comment is an attribute to the compiler, no piece of a path;
      // an unclosed one is no text at all.
      lexing::CommentShape comment = lexing::skip_comment(s);
      if (comment.doc || !comment.closed) return refusal(span);
    } else if (Delimiter d = opened_by(c); d != Delimiter::None) {
      s.advance(1);
      trees.open(d);
    } else if (Delimiter d = closed_by(c); d != Delimiter::None) {
      if (!trees.close(d, span)) return refusal(span);
      s.advance(1);
    } else if (!next_token(s, span, trees.level())) {
      return refusal(span);
    }
  }
  if (!trees.balanced()) return refusal(span);
  return vireo::move(trees).take();
}

}  // namespace vireo
