// The text of a doc comment as the compiler writes it into the string literal
// of `#[doc = "..."]`: each character debug-escaped on its own, `'` as well.
#include "standalone/lex/readers.hpp"
#include "standalone/string_literal.hpp"

namespace vireo::lexing {

String escape_doc(Str text) {
  return String(standalone::escape_text(std::string_view(text), standalone::Quotes::Both));
}

}  // namespace vireo::lexing
