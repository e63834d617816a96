// The patterns that hold their sub-patterns inside a group: tuples,
// parenthesised patterns, slices and the bodies of structs.
#include "host/syntax/keyword.hpp"
#include "host/syntax/literal.hpp"
#include "host/syntax/pattern_readers.hpp"

namespace vireo {
namespace {

bool is_rest(const Pat& pat) {
  const auto* l = pat.node.get_if<PatLeaf>();
  return l != nullptr && l->kind == PatLeafKind::Rest;
}

// `:` alone; `::` would start a path.
bool peek_colon(const Cursor& c) { return c.peek_punct(':') && !c.peek_punct("::"); }

bool colon_follows(Cursor c) {
  c.next();
  return peek_colon(c);
}

// A struct member: a field name or a tuple index (`0: x`).
bool is_member(const TokenTree& t) {
  if (t.is_literal()) return lit_kind(t.text) == LitKind::Int;
  return t.is_ident() && t.text != "_" && !is_keyword(t.text);
}

// box ref mut x
// A shorthand field: the name is both the member and the binding.
Result<FieldPat> read_shorthand(Cursor& c) {
  const TokenTree* box_token = c.keyword("box");
  PatIdent* ident = new_node<PatIdent>();
  read_binding_marks(c, *ident);
  if (c.eof() || !c.ptr->is_ident() || !is_member(*c.ptr)) return c.expected("identifier");
  ident->ident = c.next();
  FieldPat field;
  field.member = ident->ident;
  field.pat = box(pat_of(ident));
  if (box_token != nullptr) {
    PatBox* boxed = new_node<PatBox>();
    boxed->box_token = *box_token;
    boxed->pat = vireo::move(field.pat);
    field.pat = box(pat_of(boxed));
  }
  return field;
}

// x: pat   0: pat   x   ref mut x   box x
Result<FieldPat> read_field_pat(Cursor& c) {
  bool marked = c.peek_keyword("box") || c.peek_keyword("ref") || c.peek_keyword("mut");
  if (marked || (c.peek_ident() && !colon_follows(c))) return read_shorthand(c);
  if (c.eof() || !is_member(*c.ptr)) return c.expected("field pattern");
  FieldPat field;
  field.member = c.next();
  if (!peek_colon(c)) return c.expected("`:`");
  field.colon.emplace(c.next());
  VIREO_TRY(Pat pat, read_pat_with_alternatives(c));
  field.pat = box(vireo::move(pat));
  return field;
}

}  // namespace

Result<PatList> read_pat_list(Cursor& inner) {
  PatList list;
  while (!inner.eof()) {
    VIREO_TRY(Pat elem, read_pat_with_alternatives(inner));
    list.elems.push_back(vireo::move(elem));
    if (inner.eof()) break;
    const TokenTree* comma = inner.punct(',');
    if (comma == nullptr) return inner.expected("`,`");
    list.commas.push_back(*comma);
  }
  return list;
}

// A single pattern without a trailing comma is only parenthesised; `(..)`
// is still a tuple.
Result<Pat> read_paren_or_tuple(Cursor& c) {
  const TokenTree& paren = *c.ptr;
  Cursor inner = *c.group(Delimiter::Parenthesis);
  VIREO_TRY(PatList list, read_pat_list(inner));
  if (list.elems.size() == 1 && list.commas.empty() && !is_rest(list.elems[0])) {
    PatParen* p = new_node<PatParen>();
    p->paren = paren;
    p->pat = box(vireo::move(list.elems[0]));
    return pat_of(p);
  }
  PatTuple* p = new_node<PatTuple>();
  p->paren = paren;
  p->elems = vireo::move(list);
  return pat_of(p);
}

Result<Pat> read_slice(Cursor& c) {
  PatSlice* p = new_node<PatSlice>();
  p->bracket = *c.ptr;
  Cursor inner = *c.group(Delimiter::Bracket);
  VIREO_TRY(p->elems, read_pat_list(inner));
  return pat_of(p);
}

// { x: a, ref y, 0: z, .. }
// The rest `..` closes the fields: nothing may follow it.
Result<Pat> read_struct_body(Cursor& c, Path path) {
  PatStruct& s = *new_node<PatStruct>();
  s.path = vireo::move(path);
  s.brace = *c.ptr;
  Cursor inner = *c.group(Delimiter::Brace);
  while (!inner.eof()) {
    if (inner.peek_punct("..")) {
      s.rest = TokenStream({inner.ptr[0], inner.ptr[1]});
      inner.ptr += 2;
      if (!inner.eof()) return inner.expected("`}`");
      break;
    }
    VIREO_TRY(FieldPat field, read_field_pat(inner));
    s.fields.push_back(vireo::move(field));
    if (inner.eof()) break;
    const TokenTree* comma = inner.punct(',');
    if (comma == nullptr) return inner.expected("`,`");
    s.commas.push_back(*comma);
  }
  return pat_of(&s);
}

}  // namespace vireo
