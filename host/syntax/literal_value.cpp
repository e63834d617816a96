// The values of literals: a string's text with its escapes resolved, the
// suffix, an integer's value.

#include "host/base/hex.hpp"
#include "host/base/string.hpp"
#include "host/syntax/literal.hpp"
#include "host/syntax/literal_number.hpp"
#include "host/text/unescape.hpp"

namespace vireo {
namespace {

// The text between the quotes of `"..."` or `r##"..."##`, and whether raw.
Str string_body(Str text, bool& raw) {
  size_t open = text.find('"');
  size_t close = text.rfind('"');
  raw = open > 0;  // `r"`, `r#"`: the prefix holds the `r`
  if (open == Str::npos || close <= open) return {};
  return text.substr(open + 1, close - open - 1);
}

}  // namespace

Option<String> string_value(const Lit& lit) {
  if (lit.kind != LitKind::Str) return none;
  bool raw = false;
  Str body = string_body(lit.text, raw);
  if (raw) return String(body);
  return lexing::unescape_string(body);
}

Str lit_suffix(const Lit& lit) {
  Str text = lit.text;
  switch (lit.kind) {
    case LitKind::Int:
    case LitKind::Float:
      return split_number(text).suffix;
    case LitKind::Str:
    case LitKind::ByteStr:
    case LitKind::CStr: {
      size_t end = text.rfind('"');
      if (end == Str::npos) return {};
      end = text.find_first_not_of('#', end + 1);
      return end == Str::npos ? Str() : text.substr(end);
    }
    case LitKind::Char:
    case LitKind::Byte: {
      size_t end = text.rfind('\'');
      return end == Str::npos ? Str() : text.substr(end + 1);
    }
    default:
      return {};
  }
}

// 0x1f_u8 -> 31. The failures are worded as converting the value's text to
// an unsigned word words them; a `-` is an invalid digit there, `-0` too.
Result<uint64_t, Str> int_value(const Lit& lit) {
  constexpr Str invalid = "invalid digit found in string";
  if (lit.negative || lit.kind != LitKind::Int) return invalid;
  NumberParts parts = split_number(lit.text);
  uint64_t value = 0;
  bool any = false;
  for (char ch : parts.digits) {
    if (ch == '_') continue;
    int d = hex_digit_value(ch);
    if (d < 0 || static_cast<unsigned>(d) >= parts.base) return invalid;
    if (value > (UINT64_MAX - static_cast<unsigned>(d)) / parts.base) {
      return Str("number too large to fit in target type");
    }
    value = value * parts.base + static_cast<unsigned>(d);
    any = true;
  }
  if (!any) return Str("cannot parse integer from empty string");
  return value;
}

}  // namespace vireo
