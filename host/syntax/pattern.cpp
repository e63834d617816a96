#include "host/syntax/pattern.hpp"

#include "host/syntax/keyword.hpp"
#include "host/syntax/literal.hpp"
#include "host/syntax/pattern_readers.hpp"

namespace vireo {

// Every kind is plain to drop, so a node needs no destructor.
#define PAT_KIND(kind, type) static_assert(vireo::is_trivially_destructible_v<type>);
#include "host/syntax/pat_kinds.def"
#undef PAT_KIND
// And a pattern relocates as bytes, as lists of them grow.
static_assert(vireo::is_trivially_copyable_v<Pat>);

namespace {

// `|` between alternatives; `||` and `|=` are other operators.
bool peek_vert(const Cursor& c) {
  return c.peek_punct('|') && !c.peek_punct("||") && !c.peek_punct("|=");
}

// A lone identifier binds unless what follows makes it a path: `A::B`,
// `m!()`, `S(..)`, `S { .. }`, `A..=B`.
bool peek_binding(const Cursor& c) {
  if (c.eof() || !is_binding_name(*c.ptr)) return false;
  Cursor after = c;
  after.next();
  if (after.peek_punct("::") || after.peek_punct("..") || after.peek_punct('!')) return false;
  return !after.peek_group(Delimiter::Parenthesis) && !after.peek_group(Delimiter::Brace);
}

// ref mut name @ subpat
// ^~~ ^~~ ^~~~ ^~~~~~~~
Result<Pat> read_ident(Cursor& c) {
  PatIdent* p = new_node<PatIdent>();
  read_binding_marks(c, *p);
  if (c.eof() || !is_binding_name(*c.ptr)) return c.expected("identifier");
  p->ident = c.next();
  if (const TokenTree* at = c.punct('@')) {
    p->at.emplace(*at);
    VIREO_TRY(Pat subpat, read_pat(c));
    p->subpat = box(vireo::move(subpat));
  }
  return pat_of(p);
}

// & mut pat
Result<Pat> read_reference(Cursor& c) {
  PatReference* p = new_node<PatReference>();
  p->and_token = c.next();
  if (const TokenTree* m = c.keyword("mut")) p->mutability.emplace(*m);
  VIREO_TRY(Pat pat, read_pat(c));
  p->pat = box(vireo::move(pat));
  return pat_of(p);
}

Result<Pat> read_box(Cursor& c) {
  PatBox* p = new_node<PatBox>();
  p->box_token = c.next();
  VIREO_TRY(Pat pat, read_pat(c));
  p->pat = box(vireo::move(pat));
  return pat_of(p);
}

// An invisible group holds one whole pattern, alternatives included: it
// binds like parentheses.
Result<Pat> read_invisible(Cursor& c) {
  PatGroup* p = new_node<PatGroup>();
  p->group = *c.ptr;
  Cursor inner = *c.group(Delimiter::None);
  VIREO_TRY(Pat pat, read_pat_with_alternatives(inner));
  p->pat = box(vireo::move(pat));
  VIREO_CHECK(expect_end(inner));
  return pat_of(p);
}

// Takes `n` trees as one leaf.
Pat take_leaf(Cursor& c, PatLeafKind kind, size_t n) {
  const TokenTree* start = c.ptr;
  c.ptr += n;
  return leaf(kind, TokenStream(Vec<TokenTree>(start, c.ptr)));
}

// The forms told apart by their first one or two tokens.
Result<Pat> read_single(Cursor& c) {
  const TokenTree& t = *c.ptr;
  if (t.is_group(Delimiter::None)) return read_invisible(c);
  if (t.is_group(Delimiter::Parenthesis)) return read_paren_or_tuple(c);
  if (t.is_group(Delimiter::Bracket)) return read_slice(c);
  if (t.is_ident("_")) return take_leaf(c, PatLeafKind::Wild, 1);
  if (t.is_ident("box")) return read_box(c);
  if (t.is_ident("ref") || t.is_ident("mut")) return read_ident(c);
  if (t.is_ident("const") && c.peek(1) != nullptr && c.peek(1)->is_group(Delimiter::Brace)) {
    return take_leaf(c, PatLeafKind::Const, 2);  // the block is never opened
  }
  if (t.is_punct('&')) return read_reference(c);
  if (c.peek_punct("..=") || c.peek_punct("...")) return read_range_to(c);
  if (c.peek_punct("..")) return take_leaf(c, PatLeafKind::Rest, 2);
  Cursor probe = c;
  if (read_lit(probe)) return read_lit_start(c);
  if (peek_binding(c)) return read_ident(c);
  if (peek_path_start(c)) return read_path_start(c);
  return c.expected("pattern");
}

}  // namespace

Pat leaf(PatLeafKind kind, TokenStream tokens) {
  PatLeaf* p = new_node<PatLeaf>();
  p->kind = kind;
  p->tokens = vireo::move(tokens);
  return pat_of(p);
}

void read_binding_marks(Cursor& c, PatIdent& p) {
  if (const TokenTree* r = c.keyword("ref")) p.by_ref.emplace(*r);
  if (const TokenTree* m = c.keyword("mut")) p.mutability.emplace(*m);
}

bool is_binding_name(const TokenTree& t) {
  if (!t.is_ident() || t.text == "_") return false;
  return !is_keyword(t.text) || t.text == "self";
}

Result<Pat> read_pat(Cursor& c) {
  Nesting nesting(c);
  if (nesting.too_deep()) return nesting.error();
  if (c.eof()) return c.expected("pattern");
  return read_single(c);
}

// | a | b
// A single case is read before an or-pattern is made for it.
Result<Pat> read_pat_with_alternatives(Cursor& c) {
  const TokenTree* leading = peek_vert(c) ? &c.next() : nullptr;
  VIREO_TRY(Pat first, read_pat(c));
  if (leading == nullptr && !peek_vert(c)) return first;
  PatOr* p = new_node<PatOr>();
  if (leading != nullptr) p->leading_vert.emplace(*leading);
  p->cases.push_back(vireo::move(first));
  while (peek_vert(c)) {
    p->verts.push_back(c.next());
    VIREO_TRY(Pat next, read_pat(c));
    p->cases.push_back(vireo::move(next));
  }
  return pat_of(p);
}

}  // namespace vireo
