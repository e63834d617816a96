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
#include <string_view>

namespace vireo {

namespace template_text {

constexpr bool is_space(char c) { return c == ' ' || c == '\n' || c == '\t'; }
constexpr bool is_ident_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
constexpr bool is_ident_char(char c) { return is_ident_start(c) || (c >= '0' && c <= '9'); }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_open(char c) { return c == '(' || c == '[' || c == '{'; }
constexpr bool is_close(char c) { return c == ')' || c == ']' || c == '}'; }
constexpr bool is_punct(char c) {
  return std::string_view("~!@#$%^&*-=+|;:,<.>/?").find(c) != std::string_view::npos;
}

// Where `#name` starts at `i`: the `#` is then no punctuation.
constexpr bool is_argument(std::string_view t, size_t i) {
  return t[i] == '#' && i + 1 < t.size() && is_ident_start(t[i + 1]);
}

constexpr size_t skip_word(std::string_view t, size_t i) {
  while (i < t.size() && is_ident_char(t[i])) ++i;
  return i;
}

// The end of the string literal opening at `i`, or npos.
constexpr size_t skip_string(std::string_view t, size_t i) {
  for (++i; i < t.size(); ++i) {
    if (t[i] == '\\') {
      ++i;
    } else if (t[i] == '"') {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

// Reached only while compiling a malformed template: not a constant
// expression, so the build stops at the offending call.
inline void malformed_template() {}

constexpr void check(std::string_view t) {
  char open[64] = {};
  size_t depth = 0;
  for (size_t i = 0; i < t.size();) {
    char c = t[i];
    if (is_argument(t, i)) {
      i = skip_word(t, i + 1);
    } else if (is_space(c) || is_punct(c)) {
      ++i;
    } else if (is_ident_char(c)) {
      i = skip_word(t, i);
    } else if (c == '"') {
      i = skip_string(t, i);
      if (i == std::string_view::npos) return malformed_template();
    } else if (is_open(c)) {
      if (depth == 64) return malformed_template();
      open[depth++] = c;
      ++i;
    } else if (is_close(c)) {
      char want = c == ')' ? '(' : c == ']' ? '[' : '{';
      if (depth == 0 || open[--depth] != want) return malformed_template();
      ++i;
    } else {
      return malformed_template();
    }
  }
  if (depth != 0) malformed_template();
}

}  // namespace template_text

class Template {
 public:
  // Only string literals convert, and only well-formed ones.
  template <size_t N>
  consteval Template(const char (&text)[N]) : text_(text, N - 1) {
    template_text::check(text_);
  }
  std::string_view text() const { return text_; }

 private:
  std::string_view text_;
};

}  // namespace vireo
