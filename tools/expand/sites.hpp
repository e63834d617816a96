// Expansion sites at one level of a token stream: an item under an entry
// attribute, or a select helper invocation.
#pragma once

#include <optional>
#include <string>

#include "host/tokens/token.hpp"
#include "tools/expand/bindings.hpp"

namespace vireo::expand {

enum class SiteKind { Attribute, Function };

struct Site {
  SiteKind kind = SiteKind::Attribute;
  const Entry* entry = nullptr;
  size_t begin = 0;  // trees [begin, end) of the level are replaced
  size_t end = 0;
  TokenStream args;   // Attribute: inside the attribute's delimiters
  TokenStream input;  // the item without this attribute, or the invocation's contents
  // The invocation, for errors at the call site: `#` and the bracket group,
  // or the path's first token and the delimited group.
  const TokenTree* first = nullptr;
  const TokenTree* last = nullptr;
  std::string label;     // `#[vireo::main]`, `vireo::select_priv_clean_pattern!`
  std::string function;  // the item's function name; empty when it has none
};

// The site starting at tree `i`, if one does.
std::optional<Site> site_at(const TokenStream& level, size_t i, const Bindings& bindings);

// Whether the outer attribute at `i` looks like an entry's (`#[main]`,
// `#[vireo::mian]`: a lone entry name, or a path into a crate of entries)
// but names none that `bindings` knows: the compiler resolves it somehow, so
// leaving it unexpanded needs a word. Another crate's `#[other::test]` does
// not look like one.
bool looks_like_entry(const TokenStream& level, size_t i, const Bindings& bindings);

// Past the `macro_rules! name { ... }` definition starting at `i`; `i` when
// none does. A macro's rules are templates (`fn $name() $body`), not code:
// what they build is expanded where the compiler expands it, not here.
size_t macro_definition_end(const TokenStream& level, size_t i);

// Past the outer attributes (`#[...]`, doc comments) starting at `i`; `i`
// when there are none.
size_t attributes_end(const TokenStream& level, size_t i);

// Where the item or statement that starts at `i` ends (one past it).
enum class Extent {
  Item,       // to the first `;` or brace group
  Statement,  // also to a `,`; a `let` to its `;`
};
size_t extent_end(const TokenStream& level, size_t i, Extent extent);

}  // namespace vireo::expand
