#include "host/text/unescape.hpp"

#include "host/text/escape.hpp"

namespace vireo::lexing {

// Runs of plain text are copied whole; the lexer's escape reader sees only
// the escapes.
Option<String> unescape_string(Str body) {
  String out;
  out.reserve(body.size());
  for (size_t i = 0; i < body.size();) {
    size_t slash = body.find('\\', i);
    out.append(body.substr(i, slash - i));
    if (slash == Str::npos) break;
    Scanner s(body.substr(slash));
    Result<char32_t, LexError> escaped = lex_escape(s, QuoteKind::Str);
    if (!escaped.ok()) return none;
    if (*escaped != no_char) append_utf8(out, *escaped);
    i = slash + s.mark().offset;
  }
  return out;
}

}  // namespace vireo::lexing
