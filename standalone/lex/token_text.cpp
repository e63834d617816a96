// A token's text as the compiler reads it: line ends, and the suffix after
// a literal.
#include <cstring>

#include "standalone/lex/readers.hpp"

namespace vireo::lexing {

String crlf_to_lf(Str raw) {
  String out;
  out.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    out += raw[i];
  }
  return out;
}

Str literal_text(Scanner& s, Str raw) {
  if (std::memchr(raw.data(), '\r', raw.size()) == nullptr) return raw;
  return s.keep(crlf_to_lf(raw));
}

Result<Unit, LexError> eat_suffix(Scanner& s) {
  if (s.at_end() || !is_ident_start(s.peek_char())) return Unit{};
  Mark at = s.mark();
  s.advance_char();
  eat_ident(s);
  if (s.since(at) == "_") return Scanner::error(at, LexMessage::underscore_suffix);
  return Unit{};
}

}  // namespace vireo::lexing
