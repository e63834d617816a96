// The annotated function as the entry attributes read it: attributes,
// visibility and signature as syntax trees, the body only cut into
// statements at its top-level `;`, each kept as the tokens it was written
// with, so the rewritten function gives the user's code back span for span.
// The statements view the body's own trees: reading a body costs no copy of
// it, and an unchanged body goes back as the host's group.
#pragma once

#include "host/base/slice.hpp"
#include "host/base/vec.hpp"
#include "host/syntax/attribute.hpp"
#include "host/syntax/cursor.hpp"
#include "host/syntax/signature.hpp"
#include "host/syntax/visibility.hpp"
#include "host/tokens/result.hpp"
#include "host/tokens/token.hpp"

namespace vireo::entry {

// The spans of the body's braces. The host gives a group one span, which
// stands for the opening brace, the closing brace and the whole group.
struct BraceToken {
  Span open;
  Span close;
  Span whole;
};

// One statement: a run of trees, with its closing `;` if it has one.
using Stmt = Slice<const TokenTree>;

// A read-only view for writing the body back; lives no longer than the
// ItemFn it was taken from.
struct Body {
  BraceToken brace_token;
  const Vec<Stmt>* stmts = nullptr;
  // The host's group, when `stmts` are exactly its trees.
  const TokenTree* as_read = nullptr;
};

// The trees that statements view when they are not the body's own. Moving
// keeps them in place; a copy would leave the views behind, so none is made.
struct StmtTrees {
  TokenStream trees;

  StmtTrees() = default;
  StmtTrees(StmtTrees&&) = default;
  StmtTrees& operator=(StmtTrees&&) = default;
  StmtTrees(const StmtTrees&) = delete;
  StmtTrees& operator=(const StmtTrees&) = delete;
};

// `{ stmts... }` at the whole-group span; inner attributes are not part of it.
void to_tokens(TokenStream& out, const Body& body);

struct ItemFn {
  Vec<Attribute> outer_attrs;
  Visibility vis;
  Signature sig;
  BraceToken brace_token;
  Vec<Attribute> inner_attrs;
  // One statement each, never empty; a closing `;` is an alone `;` at the
  // span it was read with. Views into `brace_group`'s trees, or into
  // `remade` when a `;` had to be re-made (one joint to the next `;`, or one
  // opening an invisible group).
  Vec<Stmt> stmts;
  TokenTree brace_group;  // the body as read; keeps its trees alive
  StmtTrees remade;
  // Whether `stmts` are all of `brace_group`'s trees: then the body goes back
  // as the host's group, one op whatever its length.
  bool stmts_are_group = false;

  // Every outer attribute, then every inner one, in source order.
  Vec<const Attribute*> attrs() const {
    Vec<const Attribute*> all;
    all.reserve(outer_attrs.size() + inner_attrs.size());
    for (const Attribute& a : outer_attrs) all.push_back(&a);
    for (const Attribute& a : inner_attrs) all.push_back(&a);
    return all;
  }
  Body body() const { return Body{brace_token, &stmts, stmts_are_group ? &brace_group : nullptr}; }

  // The whole function: own attributes, the inner ones turned outer,
  // `generated_attrs`, visibility, signature, then `{ body last_block }` at
  // the body's span.
  TokenStream into_tokens(TokenStream generated_attrs, TokenStream body, TokenStream last_block) &&;
};

// Reads one function item from `c` into `f`, which starts empty; stops
// after the body's closing brace. The drivers run it through `read_all`, so
// a token after the body fails with "unexpected token". In place: the
// function is large, and each move of it was code at every step it passed.
Result<Unit> read_item_fn_into(Cursor& c, ItemFn& f);

// The same, giving the function: for tests and tools.
inline Result<ItemFn> read_item_fn(Cursor& c) {
  ItemFn f;
  VIREO_CHECK(read_item_fn_into(c, f));
  return f;
}

}  // namespace vireo::entry
