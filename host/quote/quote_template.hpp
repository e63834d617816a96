// The fixed source text of a `Quote::code` template, checked when the core
// is compiled and expanded at run time without the full lexer.
//
// Templates are our own text, so they need only a small alphabet:
// identifiers, integers, plain string literals, punctuation, the three
// delimiters and `#name` for an argument. A template outside it, or with
// unbalanced delimiters, fails to compile. Its tokens' texts point into the
// template itself (static storage), so expanding one allocates nothing per
// identifier.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/base/str.hpp"
#include "host/tokens/delimiter.hpp"
#include "host/tokens/punct.hpp"

namespace vireo {

namespace template_text {

constexpr bool is_space(char c) { return c == ' ' || c == '\n' || c == '\t'; }
constexpr bool is_ident_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
constexpr bool is_ident_char(char c) { return is_ident_start(c) || (c >= '0' && c <= '9'); }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_open(char c) { return opened_by(c) != Delimiter::None; }
constexpr bool is_close(char c) { return closed_by(c) != Delimiter::None; }
constexpr bool is_punct(char c) { return is_punct_char(c); }

// Where `#name` starts at `i`: the `#` is then no punctuation.
constexpr bool is_argument(Str t, size_t i) {
  return t[i] == '#' && i + 1 < t.size() && is_ident_start(t[i + 1]);
}

constexpr size_t skip_word(Str t, size_t i) {
  while (i < t.size() && is_ident_char(t[i])) ++i;
  return i;
}

// The end of the string literal opening at `i`, or npos.
constexpr size_t skip_string(Str t, size_t i) {
  for (++i; i < t.size(); ++i) {
    if (t[i] == '\\') {
      ++i;
    } else if (t[i] == '"') {
      return i + 1;
    }
  }
  return Str::npos;
}

// Reached only while compiling a malformed template: not a constant
// expression, so the build stops at the offending call.
inline void malformed_template() {}

// How deep a template's groups may nest.
inline constexpr size_t max_depth = 64;

// How many trees a template writes itself (arguments not counted): at its
// top level, and in all, so that expanding it can reserve room once.
struct Shape {
  size_t top_level = 0;
  size_t trees = 0;
};

// Where the piece at `i` ends, or npos for a character outside the
// alphabet; `tree` tells whether the piece is a tree the template writes.
constexpr size_t piece_end(Str t, size_t i, bool& tree) {
  char c = t[i];
  bool argument = is_argument(t, i);
  tree = !argument && !is_space(c) && !is_close(c);
  if (argument) return skip_word(t, i + 1);
  if (is_space(c) || is_punct(c) || is_open(c) || is_close(c)) return i + 1;
  if (is_ident_char(c)) return skip_word(t, i);
  if (c == '"') return skip_string(t, i);
  return Str::npos;
}

constexpr Shape check(Str t) {
  char open[max_depth] = {};
  size_t depth = 0;
  Shape shape;
  for (size_t i = 0; i < t.size();) {
    char c = t[i];
    bool tree = false;
    size_t end = piece_end(t, i, tree);
    bool balanced = true;
    if (is_open(c)) {
      balanced = depth < max_depth;
      if (balanced) open[depth++] = c;
    } else if (is_close(c)) {
      char want = open_char(closed_by(c));
      balanced = depth > 0 && open[--depth] == want;
    }
    if (end == Str::npos || !balanced) {
      malformed_template();
      return shape;
    }
    shape.top_level += tree && depth == (is_open(c) ? 1 : 0);
    shape.trees += tree;
    i = end;
  }
  if (depth != 0) malformed_template();
  return shape;
}

}  // namespace template_text

// MSVC before 19.30 and Apple clang before 14 reject or mishandle a consteval
// converting constructor called with a string literal. There the check runs
// when the template is used instead; the compilers CI builds with still
// reject a malformed template at compile time.
#if (defined(_MSC_FULL_VER) && _MSC_FULL_VER < 193030704) || \
    (defined(__apple_build_version__) && __apple_build_version__ < 14000029L)
#define VIREO_TEMPLATE_CHECK constexpr
#else
#define VIREO_TEMPLATE_CHECK consteval
#endif

class Template {
 public:
  // Only string literals convert, and only well-formed ones.
  template <size_t N>
  VIREO_TEMPLATE_CHECK Template(const char (&text)[N])
      : text_(text, N - 1), shape_(template_text::check(text_)) {}
  Str text() const { return text_; }
  template_text::Shape shape() const { return shape_; }

 private:
  Str text_;
  template_text::Shape shape_;
};

}  // namespace vireo
