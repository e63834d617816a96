/*
 * Turns template text and single values into token trees, appended in order to the builder's one
 * output stream. `code` hands its template to `expand`, which relies on the earlier check for
 * balanced delimiters and closed strings. Tokens written here take the builder's current span,
 * while argument tokens are appended as the caller gave them.
 */
#include "host/quote.hpp"

#include <stdexcept>
#include <string>
#include <vector>

namespace vireo {
namespace {

// The result refers into the caller's list, so it is good only while that list lives. The first
// match wins.
const QuoteArg& find_arg(std::initializer_list<QuoteArg> args, std::string_view name) {
  for (const QuoteArg& a : args) {
    if (a.name == name) return a;
  }
  throw std::logic_error("template names no argument " + std::string(name));
}

Delimiter delimiter_of(char c) {
  if (c == '(' || c == ')') return Delimiter::Parenthesis;
  if (c == '[' || c == ']') return Delimiter::Bracket;
  return Delimiter::Brace;
}

// Expands a checked template (see quote_template.hpp) in one pass, groups on
// an explicit stack; texts stay views into the template's static storage.
void expand(std::string_view t, Span span, std::initializer_list<QuoteArg> args, TokenStream& out) {
  using namespace template_text;
  struct Open {
    Delimiter delimiter;
    TokenStream outer;
  };
  std::vector<Open> stack;
  TokenStream* level = &out;
  for (size_t i = 0; i < t.size();) {
    char c = t[i];
    size_t end = i + 1;
    if (is_space(c)) {
    } else if (is_argument(t, i)) {
      // Tested before punctuation, since `#` is also a punctuation character. For `#ab` at 4,
      // `end` is 7 and the name is the two characters from 5.
      end = skip_word(t, i + 1);
      level->append(find_arg(args, t.substr(i + 1, end - i - 1)).tokens);
    } else if (is_punct(c)) {
      // In `::` the first colon is joint and the second alone. In `&#x` the `&` is alone, because
      // an argument follows rather than punctuation.
      bool joint = end < t.size() && is_punct(t[end]) && !is_argument(t, end);
      level->push(TokenTree::punct(c, joint ? Spacing::Joint : Spacing::Alone, span));
    } else if (is_ident_start(c)) {
      end = skip_word(t, i);
      level->push(TokenTree::borrowed_ident(t.substr(i, end - i), span));
    } else if (is_digit(c) || c == '"') {
      end = c == '"' ? skip_string(t, i) : skip_word(t, i);
      level->push(TokenTree::borrowed_literal(t.substr(i, end - i), span));
    } else if (is_open(c)) {
      // The unfinished outer stream waits on the stack, so `level` keeps pointing at `out` at
      // every depth.
      stack.push_back({delimiter_of(c), std::move(*level)});
      *level = TokenStream();
    } else {  // a close; the template was checked to balance
      // The group must take the inner trees before the outer stream is moved back over them.
      TokenTree group = TokenTree::group(stack.back().delimiter, std::move(*level), span);
      *level = std::move(stack.back().outer);
      stack.pop_back();
      level->push(std::move(group));
    }
    i = end;
  }
}

}  // namespace

Quote& Quote::ident(std::string_view name) { return append(TokenTree::ident(name, span_)); }

// `->` gives a joint `-` and an alone `>`; an empty `op` adds nothing.
Quote& Quote::punct(std::string_view op) {
  for (size_t i = 0; i < op.size(); ++i) {
    Spacing s = i + 1 < op.size() ? Spacing::Joint : Spacing::Alone;
    out_.push(TokenTree::punct(op[i], s, span_));
  }
  return *this;
}

Quote& Quote::string(std::string_view value) {
  return append(TokenTree::string_literal(value, span_));
}

Quote& Quote::usize(uint64_t value) { return append(TokenTree::usize_literal(value, span_)); }

Quote& Quote::boolean(bool value) { return ident(value ? "true" : "false"); }

Quote& Quote::code(Template text, std::initializer_list<QuoteArg> args) {
  expand(text.text(), span_, args, out_);
  return *this;
}

}  // namespace vireo
