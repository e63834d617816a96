// Doc attributes that were written as doc comments, printed as comments
// again: `#[doc = " Adds."]` from `/// Adds.` reads back as `/// Adds.`.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/tokens/token.hpp"
#include "standalone/standalone_host.hpp"

namespace vireo::expand {

// Whether the `#` of an attribute was lexed from a doc comment.
using DocOrigin = std::function<bool(const TokenTree& hash)>;

// The origin test for tokens that `host` lexed from `text`: the text at the
// `#`'s position starts a comment.
DocOrigin doc_origin(const standalone::Host& host, std::string_view text);

struct DocComment {
  std::string text;  // `/// Adds.`, `//! Crate.`, `/** ... */`
  size_t trees = 0;  // the attribute's trees at its level: 2 outer, 3 inner
};

// The comment that the doc attribute starting at tree `i` was written as;
// nothing when it is no doc attribute, or its text cannot be a comment
// (`/*` inside a block comment, `/` after `///`).
std::optional<DocComment> doc_comment_at(const TokenStream& level, size_t i);

}  // namespace vireo::expand
