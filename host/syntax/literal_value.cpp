// The values of literals: a string's text with its escapes resolved, the
// suffix, an integer's value.
#include <string>

#include "host/lex/unicode.hpp"
#include "host/syntax/literal.hpp"
#include "host/syntax/literal_number.hpp"

namespace vireo {
namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads hex digits (and `_`) of `\x7f` or `\u{1F600}` starting at `i`.
uint32_t read_hex(std::string_view s, size_t& i, size_t max_digits) {
  uint32_t value = 0;
  for (size_t n = 0; i < s.size() && n < max_digits; ++i) {
    if (s[i] == '_') continue;
    int d = hex_digit(s[i]);
    if (d < 0) break;
    value = value * 16 + static_cast<uint32_t>(d);
    ++n;
  }
  return value;
}

// One escape after its `\`, at `i`; `i` ends past it.
void unescape_one(std::string_view s, size_t& i, std::string& out) {
  char c = s[i++];
  switch (c) {
    case 'n':
      out += '\n';
      return;
    case 'r':
      out += '\r';
      return;
    case 't':
      out += '\t';
      return;
    case '0':
      out += '\0';
      return;
    case 'x':
      lexing::append_utf8(out, read_hex(s, i, 2));
      return;
    case 'u':
      ++i;  // `{`
      lexing::append_utf8(out, read_hex(s, i, 6));
      if (i < s.size() && s[i] == '}') ++i;
      return;
    case '\n':
    case '\r':
      // A line continuation drops the newline and the next line's indent.
      while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
      return;
    default:
      out += c;
      return;  // `\\`, `\'`, `\"`
  }
}

std::string unescape(std::string_view body) {
  std::string out;
  out.reserve(body.size());
  for (size_t i = 0; i < body.size();) {
    if (body[i] == '\\' && i + 1 < body.size()) {
      ++i;
      unescape_one(body, i, out);
    } else {
      out += body[i++];
    }
  }
  return out;
}

// The text between the quotes of `"..."` or `r##"..."##`, and whether raw.
std::string_view string_body(std::string_view text, bool& raw) {
  size_t open = text.find('"');
  size_t close = text.rfind('"');
  raw = open > 0;  // `r"`, `r#"`: the prefix holds the `r`
  if (open == std::string_view::npos || close <= open) return {};
  return text.substr(open + 1, close - open - 1);
}

}  // namespace

std::optional<std::string> string_value(const Lit& lit) {
  if (lit.kind != LitKind::Str) return std::nullopt;
  bool raw = false;
  std::string_view body = string_body(lit.text, raw);
  if (raw) return std::string(body);
  return unescape(body);
}

std::string_view lit_suffix(const Lit& lit) {
  std::string_view text = lit.text;
  switch (lit.kind) {
    case LitKind::Int:
    case LitKind::Float:
      return split_number(text).suffix;
    case LitKind::Str:
    case LitKind::ByteStr:
    case LitKind::CStr: {
      size_t end = text.rfind('"');
      if (end == std::string_view::npos) return {};
      end = text.find_first_not_of('#', end + 1);
      return end == std::string_view::npos ? std::string_view() : text.substr(end);
    }
    case LitKind::Char:
    case LitKind::Byte: {
      size_t end = text.rfind('\'');
      return end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    default:
      return {};
  }
}

// 0x1f_u8 -> 31. The failures are worded as converting the value's text to
// an unsigned word words them; a `-` is an invalid digit there, `-0` too.
std::variant<uint64_t, std::string_view> int_value(const Lit& lit) {
  constexpr std::string_view invalid = "invalid digit found in string";
  if (lit.negative || lit.kind != LitKind::Int) return invalid;
  NumberParts parts = split_number(lit.text);
  uint64_t value = 0;
  bool any = false;
  for (char ch : parts.digits) {
    if (ch == '_') continue;
    int d = hex_digit(ch);
    if (d < 0 || static_cast<unsigned>(d) >= parts.base) return invalid;
    if (value > (UINT64_MAX - static_cast<unsigned>(d)) / parts.base) {
      return std::string_view("number too large to fit in target type");
    }
    value = value * parts.base + static_cast<unsigned>(d);
    any = true;
  }
  if (!any) return std::string_view("cannot parse integer from empty string");
  return value;
}

}  // namespace vireo
