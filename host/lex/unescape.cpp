#include "host/lex/unescape.hpp"

#include "host/lex/escape.hpp"

namespace vireo::lexing {

// Runs of plain text are copied whole; the lexer's escape reader sees only
// the escapes.
std::optional<std::string> unescape_string(std::string_view body) {
  std::string out;
  out.reserve(body.size());
  for (size_t i = 0; i < body.size();) {
    size_t slash = body.find('\\', i);
    out.append(body.substr(i, slash - i));
    if (slash == std::string_view::npos) break;
    Scanner s(body.substr(slash));
    LexOr<char32_t> escaped = lex_escape(s, QuoteKind::Str);
    if (escaped.index() != 0) return std::nullopt;
    if (char32_t c = std::get<0>(escaped); c != no_char) append_utf8(out, c);
    i = slash + s.mark().offset;
  }
  return out;
}

}  // namespace vireo::lexing
