#include "host/lex/unescape.hpp"

#include "host/lex/escape.hpp"

namespace vireo::lexing {

std::optional<std::string> unescape_string(std::string_view body) {
  std::string out;
  out.reserve(body.size());
  Scanner s(body);
  while (!s.at_end()) {
    std::string_view rest = s.source().substr(s.mark().offset);
    size_t plain = rest.find('\\');
    if (plain == std::string_view::npos) plain = rest.size();
    out.append(rest.substr(0, plain));
    s.advance(plain);
    if (s.at_end()) break;
    LexOr<char32_t> escaped = lex_escape(s, QuoteKind::Str);
    if (escaped.index() != 0) return std::nullopt;
    if (char32_t c = std::get<0>(escaped); c != no_char) append_utf8(out, c);
  }
  return out;
}

}  // namespace vireo::lexing
