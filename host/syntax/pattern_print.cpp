// Prints a pattern back to tokens: the tokens it keeps, in order, with the
// spans they were read with.
#include "host/syntax/pattern.hpp"

namespace vireo {
namespace {

// Whether `a` and `b` are the same host trees, one for one.
bool same_host_trees(const TokenStream& a, const TokenStream& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].host == no_host || a[i].host != b[i].host || a[i].span != b[i].span) return false;
  }
  return true;
}

// A group whose contents print as read goes back as the compiler's own
// token; otherwise it is rebuilt with its delimiter and span.
void push_group(TokenStream& out, const TokenTree& group, TokenStream inner) {
  if (same_host_trees(group.stream(), inner)) {
    out.push(group);
  } else {
    out.push(TokenTree::group(group.delimiter, vireo::move(inner), group.span));
  }
}

void push(TokenStream& out, const Option<TokenTree>& t) {
  if (t) out.push(*t);
}

TokenStream print_list(const PatList& list) {
  TokenStream out;
  for (size_t i = 0; i < list.elems.size(); ++i) {
    to_tokens(out, list.elems[i]);
    if (i < list.commas.size()) out.push(list.commas[i]);
  }
  return out;
}

TokenStream print_fields(const PatStruct& s) {
  TokenStream out;
  for (size_t i = 0; i < s.fields.size(); ++i) {
    const FieldPat& f = s.fields[i];
    if (f.colon) {
      out.push(f.member);
      out.push(*f.colon);
    }
    to_tokens(out, *f.pat);  // a shorthand's pattern holds its name
    if (i < s.commas.size()) out.push(s.commas[i]);
  }
  out.append(s.rest);
  return out;
}

void print(TokenStream& out, const PatLeaf& p) { out.append(p.tokens); }

void print(TokenStream& out, const PatIdent& p) {
  push(out, p.by_ref);
  push(out, p.mutability);
  out.push(p.ident);
  if (p.at && p.subpat) {
    out.push(*p.at);
    to_tokens(out, *p.subpat);
  }
}

void print(TokenStream& out, const PatReference& p) {
  out.push(p.and_token);
  push(out, p.mutability);
  to_tokens(out, *p.pat);
}

void print(TokenStream& out, const PatTuple& p) { push_group(out, p.paren, print_list(p.elems)); }

void print(TokenStream& out, const PatTupleStruct& p) {
  to_tokens(out, p.path);
  push_group(out, p.paren, print_list(p.elems));
}

void print(TokenStream& out, const PatStruct& p) {
  to_tokens(out, p.path);
  push_group(out, p.brace, print_fields(p));
}

void print(TokenStream& out, const PatSlice& p) { push_group(out, p.bracket, print_list(p.elems)); }

void print(TokenStream& out, const PatOr& p) {
  push(out, p.leading_vert);
  for (size_t i = 0; i < p.cases.size(); ++i) {
    if (i > 0 && i - 1 < p.verts.size()) out.push(p.verts[i - 1]);
    to_tokens(out, p.cases[i]);
  }
}

// (pat), and the invisible group around a `$p:pat`.
void print_in(TokenStream& out, const TokenTree& group, const Pat& pat) {
  TokenStream inner;
  to_tokens(inner, pat);
  push_group(out, group, vireo::move(inner));
}

void print(TokenStream& out, const PatParen& p) { print_in(out, p.paren, *p.pat); }

void print(TokenStream& out, const PatGroup& p) { print_in(out, p.group, *p.pat); }

void print(TokenStream& out, const PatBox& p) {
  out.push(p.box_token);
  to_tokens(out, *p.pat);
}

}  // namespace

// Recursion follows the tree, which the reader kept within max_nesting.
void to_tokens(TokenStream& out, const Pat& pat) {
  pat.node.visit([&out](const auto& node) { print(out, node); });
}

}  // namespace vireo
