// The annotated function as the entry attributes read it: attributes,
// visibility and signature as syntax trees, the body only cut into
// statements at its top-level `;`, each kept as the tokens it was written
// with, so the rewritten function gives the user's code back span for span.
#pragma once

#include <optional>
#include <vector>

#include "host/syntax/attribute.hpp"
#include "host/syntax/cursor.hpp"
#include "host/syntax/result.hpp"
#include "host/syntax/signature.hpp"
#include "host/syntax/visibility.hpp"
#include "host/token.hpp"

namespace vireo::entry {

// The spans of the body's braces. The host gives a group one span, which
// stands for the opening brace, the closing brace and the whole group.
struct BraceToken {
  Span open;
  Span close;
  Span whole;
};

// A read-only view for writing the body back; lives no longer than the
// ItemFn it was taken from.
struct Body {
  BraceToken brace_token;
  const std::vector<TokenStream>* stmts = nullptr;
  // The host's group, when `stmts` are exactly its trees.
  const TokenTree* as_read = nullptr;
};

// `{ stmts... }` at the whole-group span; inner attributes are not part of it.
void to_tokens(TokenStream& out, const Body& body);

struct ItemFn {
  std::vector<Attribute> outer_attrs;
  Visibility vis;
  Signature sig;
  BraceToken brace_token;
  std::vector<Attribute> inner_attrs;
  // One statement each, never empty; a closing `;` is an alone `;` at the
  // span it was read with.
  std::vector<TokenStream> stmts;
  // The body's group as the host gave it, while `stmts` are its trees
  // unchanged (no inner attribute, no `;` re-made): written back by handle,
  // so an unchanged body costs one op whatever its length.
  std::optional<TokenTree> body_as_read;

  // Every outer attribute, then every inner one, in source order.
  std::vector<const Attribute*> attrs() const;
  Body body() const {
    return Body{brace_token, &stmts, body_as_read ? &*body_as_read : nullptr};
  }

  // The whole function: own attributes, the inner ones turned outer,
  // `generated_attrs`, visibility, signature, then `{ body last_block }` at
  // the body's span.
  TokenStream into_tokens(TokenStream generated_attrs, TokenStream body, TokenStream last_block) &&;
};

// Reads one function item from `c`; stops after the body's closing brace.
Result<ItemFn> parse_item_fn(Cursor& c);

// Reads the whole of `item` as one function; a token after the body fails
// with "unexpected token".
Result<ItemFn> read_item_fn(const TokenStream& item);

}  // namespace vireo::entry
