/*
 * Recovers the comment form of a doc attribute. doc_comment_at matches the trees of `#[doc =
 * "..."]` or `#![doc = "..."]`, takes the string's value and asks comment_for whether a comment
 * can carry it. It looks at the tokens alone, so an attribute typed by hand matches too; the test
 * that doc_origin returns tells the two apart by the source text.
 */
#include "tools/expand/doc_comment.hpp"

#include <utility>

#include "host/syntax/literal.hpp"

namespace vireo::expand {
namespace {

// `doc = "..."` inside the brackets: the string's value.
std::optional<std::string> doc_value(const TokenTree& brackets) {
  if (!brackets.is_group(Delimiter::Bracket)) return std::nullopt;
  const TokenStream& inner = brackets.stream();
  if (inner.size() != 3 || !inner[0].is_ident("doc") || !inner[1].is_punct('=')) {
    return std::nullopt;
  }
  TokenStream literal({inner[2]});
  Option<Lit> lit = single_lit(literal);
  Option<String> text = lit ? string_value(*lit) : Option<String>();
  if (!text) return std::nullopt;
  return std::string(*text);
}

// A line comment holds one line; a block comment anything but a nested
// opening or an early close, and `/**` followed by `*` is no doc comment.
std::optional<std::string> comment_for(const std::string& value, bool inner) {
  // Rust does not allow a bare carriage return in a doc comment, so such a value stays an
  // attribute.
  if (value.find_first_of("\r") != std::string::npos) return std::nullopt;
  if (value.find('\n') == std::string::npos) {
    if (!inner && !value.empty() && value[0] == '/') return std::nullopt;  // `////` is plain
    return (inner ? "//!" : "///") + value;
  }
  if (value.find("/*") != std::string::npos || value.find("*/") != std::string::npos ||
      (!inner && !value.empty() && value[0] == '*')) {
    return std::nullopt;
  }
  return (inner ? "/*!" : "/**") + value + "*/";
}

}  // namespace

DocOrigin doc_origin(const standalone::Host& host, std::string_view text) {
  // The returned function holds a reference to the host and a view of the text, so both must
  // outlive it.
  return [&host, text](const TokenTree& hash) {
    auto at = host.position(hash.span);
    if (!at || at->offset + 2 > text.size()) return false;
    std::string_view start = text.substr(at->offset, 2);
    return start == "//" || start == "/*";
  };
}

std::optional<DocComment> doc_comment_at(const TokenStream& level, size_t i) {
  if (i + 1 >= level.size() || !level[i].is_punct('#')) return std::nullopt;
  bool inner = level[i + 1].is_punct('!');
  size_t brackets = inner ? i + 2 : i + 1;
  if (brackets >= level.size()) return std::nullopt;
  std::optional<std::string> value = doc_value(level[brackets]);
  if (!value) return std::nullopt;
  std::optional<std::string> text = comment_for(*value, inner);
  if (!text) return std::nullopt;
  // The count includes the `#`: brackets is i + 1 for an outer attribute, giving 2, and i + 2 for
  // an inner one, giving 3.
  return DocComment{std::move(*text), brackets - i + 1};
}

}  // namespace vireo::expand
