#include "src/entry/item_fn.hpp"

#include "host/base/move.hpp"
#include "host/base/out_of_line.hpp"

namespace vireo::entry {
namespace {

// An invisible group (from a macro's `$x`) whose first token is `;` ends
// the statement there, and the rest of its tokens count one by one.
bool opens_with_semicolon(const TokenTree& t) {
  if (!t.is_group(Delimiter::None)) return false;
  const TokenStream& inner = t.stream();
  return !inner.empty() && inner[0].is_punct(';');
}

// The statements as runs of the body's own trees, into `stmts`; false when a
// `;` must be re-made: one joint to the next, or one opening an invisible
// group.
bool view_statements(Cursor inside, Vec<Stmt>& stmts) {
  const TokenTree* start = inside.ptr;
  for (const TokenTree* t = inside.ptr; t != inside.end; ++t) {
    if (t->is_punct(';')) {
      if (t->spacing != Spacing::Alone) return false;
      stmts.push_back(Stmt(start, t + 1));
      start = t + 1;
    } else if (opens_with_semicolon(*t)) {
      return false;
    }
  }
  if (start != inside.end) stmts.push_back(Stmt(start, inside.end));
  return true;
}

// Cuts the body into statements when a `;` must be re-made: copies its
// trees into `trees`, every top-level `;` re-made alone at its own span and
// every invisible group that opens with `;` entered, its trees counting one
// by one; nested groups travel whole and unopened. The copy's top-level `;`
// are then exactly the statements' ends, and it is viewed as a body is.
// Entered groups are kept on a stack of what is left of each, not recursed
// into. Out of line: the rare path of read_braces.
VIREO_OUT_OF_LINE void split_statements(Cursor inside, TokenStream& trees, Vec<Stmt>& stmts) {
  trees.reserve(inside.remaining());
  Vec<Stmt> levels;
  levels.push_back(Stmt(inside.ptr, inside.end));
  while (!levels.empty()) {
    Stmt& level = levels.back();
    if (level.empty()) {
      levels.pop_back();
      continue;
    }
    const TokenTree& t = level.front();
    level = Stmt(level.begin() + 1, level.end());
    if (t.is_punct(';')) {
      trees.push(TokenTree::punct(';', Spacing::Alone, t.span));
    } else if (!opens_with_semicolon(t)) {
      trees.push(t);
    } else {
      const TokenStream& inner = t.stream();
      trees.push(TokenTree::punct(';', Spacing::Alone, inner[0].span));
      levels.push_back(Stmt(inner.begin() + 1, inner.end()));
    }
  }
  stmts.clear();
  view_statements(Cursor::over(trees), stmts);
}

// { #![inner] stmt; stmt }
// ^ ^~~~~~~~~ ^~~~~~~~~~~
Result<Unit> read_braces(Cursor& c, ItemFn& f) {
  if (!c.peek_group(Delimiter::Brace)) return c.expected("curly braces");
  const TokenTree& group = *c.peek();
  Span whole = group.span;
  f.brace_token = BraceToken{whole, whole, whole};
  Cursor inside = *c.group(Delimiter::Brace);
  VIREO_TRY(f.inner_attrs, read_inner_attributes(inside));
  f.brace_group = group;
  if (view_statements(inside, f.stmts)) {
    f.stmts_are_group = f.inner_attrs.empty();
  } else {
    split_statements(inside, f.remade.trees, f.stmts);
  }
  return Unit{};
}

// ⟦ { stmt } ⟧: a macro's `$body:block`, whose braces are the body's.
Result<Unit> read_block(Cursor& c, ItemFn& f) {
  // A named reader: the recursion through nested groups passes it on as an
  // lvalue, so that one instantiation serves both.
  auto read = [&f](Cursor& in) { return read_braces(in, f); };
  return through_invisible(c, read);
}

}  // namespace

void to_tokens(TokenStream& out, const Body& body) {
  // Both braces at the whole group's span, as when the group is made anew.
  if (body.as_read != nullptr) return out.push(body.as_read->with_span(body.brace_token.whole));
  TokenStream inner;
  for (Stmt stmt : *body.stmts) inner.trees().insert(inner.trees().end(), stmt.begin(), stmt.end());
  out.push(TokenTree::group(Delimiter::Brace, vireo::move(inner), body.brace_token.whole));
}

TokenStream ItemFn::into_tokens(TokenStream generated_attrs, TokenStream body,
                                TokenStream last_block) && {
  TokenStream out;
  for (const Attribute& a : outer_attrs) to_tokens(out, a);
  for (const Attribute& a : inner_attrs) to_tokens_as_outer(out, a);
  out.append(vireo::move(generated_attrs));
  to_tokens(out, vis);
  to_tokens(out, sig);
  body.append(vireo::move(last_block));
  out.push(TokenTree::group(Delimiter::Brace, vireo::move(body), brace_token.whole));
  return out;
}

// #[attr] pub async fn name() -> T { body }
// ^~~~~~~ ^~~ ^~~~~~~~~~~~~~~~~~~~ ^~~~~~~~
Result<Unit> read_item_fn_into(Cursor& c, ItemFn& f) {
  VIREO_TRY(f.outer_attrs, read_outer_attributes(c));
  VIREO_TRY(f.vis, read_visibility(c));
  VIREO_TRY(f.sig, read_signature(c));
  return read_block(c, f);
}

}  // namespace vireo::entry
