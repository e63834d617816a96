#include "host/bridge_text.hpp"

namespace vireo {
namespace {

// Deeper groups go out as ops; this bounds the recursion of the scan and the
// printer, whatever the depth of the output.
constexpr size_t max_text_depth = 8;

constexpr char opening[] = "({[";
constexpr char closing[] = ")}]";

bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_ascii_alnum(char c) { return is_ascii_alpha(c) || (c >= '0' && c <= '9'); }

bool all_alnum(std::string_view s) {
  for (char c : s) {
    if (!is_ascii_alnum(c)) return false;
  }
  return true;
}

// ASCII only: the host checks other names itself when it makes the ident.
bool is_plain_ident(std::string_view s) {
  if (s.size() > 2 && s[0] == 'r' && s[1] == '#') s.remove_prefix(2);
  return !s.empty() && is_ascii_alpha(s[0]) && all_alnum(s);
}

// Literals whose text cannot lex as anything else: made strings (escaped by
// string_literal or plain template text), numbers like `4usize`, and quoted
// strings without escapes. `-1` would lex as two tokens.
bool is_plain_literal(const TokenTree& t) {
  std::string_view s = t.text;
  if (s.empty()) return false;
  if (t.make == LiteralMake::String) return true;
  if (s[0] >= '0' && s[0] <= '9') return all_alnum(s);
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
  return s.substr(1, s.size() - 2).find_first_of("\"\\\r") == std::string_view::npos;
}

// A joint punct prints with nothing before the next; `//` and `/*` would
// open comments.
bool joins(const TokenTree& a, const TokenTree& b) {
  return b.is_punct() && !(a.ch == '/' && (b.ch == '/' || b.ch == '*'));
}

const TokenTree* scan(const TokenTree* begin, const TokenTree* end, size_t depth, size_t& tokens);

// Whether `t` can be text by itself; adds its tokens to `tokens` if so.
bool fits(const TokenTree& t, size_t depth, size_t& tokens) {
  if (t.host != no_host || t.span != Span::call_site()) return false;
  switch (t.kind) {
    case TokenKind::Ident:
      if (!is_plain_ident(t.text)) return false;
      break;
    case TokenKind::Punct:
      if (t.ch == '\'') return false;  // a lifetime's quote must stay joint to its name
      break;
    case TokenKind::Literal:
      if (!is_plain_literal(t)) return false;
      break;
    case TokenKind::Group: {
      if (t.delimiter == Delimiter::None || depth == max_text_depth) return false;
      const TokenStream& inner = t.stream();
      size_t n = 0;
      if (scan(inner.begin(), inner.end(), depth + 1, n) != inner.end()) return false;
      tokens += n;
      break;
    }
  }
  ++tokens;
  return true;
}

const TokenTree* scan(const TokenTree* begin, const TokenTree* end, size_t depth, size_t& tokens) {
  const TokenTree* p = begin;
  for (; p != end; ++p) {
    bool joint = p->is_punct() && p->spacing == Spacing::Joint;
    if (joint && (p + 1 == end || !joins(*p, p[1]))) break;
    if (!fits(*p, depth, tokens)) break;
  }
  // A joint punct last in the run would lex back alone.
  while (p != begin && p[-1].is_punct() && p[-1].spacing == Spacing::Joint) {
    --p;
    --tokens;
  }
  return p;
}

void append_tree(std::string& out, const TokenTree& t) {
  switch (t.kind) {
    case TokenKind::Ident:
    case TokenKind::Literal:
      out += t.text;
      out += ' ';
      break;
    case TokenKind::Punct:
      out += t.ch;
      if (t.spacing == Spacing::Alone) out += ' ';
      break;
    case TokenKind::Group: {
      auto d = static_cast<size_t>(t.delimiter);
      out += opening[d];
      append_text(out, t.stream().begin(), t.stream().end());
      out += closing[d];
      out += ' ';
      break;
    }
  }
}

}  // namespace

TextRun text_run(const TokenTree* begin, const TokenTree* end) {
  size_t tokens = 0;
  const TokenTree* stop = scan(begin, end, 0, tokens);
  return TextRun{stop, tokens};
}

void append_text(std::string& out, const TokenTree* begin, const TokenTree* end) {
  for (const TokenTree* p = begin; p != end; ++p) append_tree(out, *p);
}

}  // namespace vireo
