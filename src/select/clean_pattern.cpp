// Drops the binding modifiers of a `select!` branch's pattern, so that the
// runtime can test the pattern against a borrowed output. Input that is
// not one pattern goes back untouched: the compiler reports it better where
// the runtime's expansion uses it.
#include "src/select/clean_pattern.hpp"

#include "host/syntax/pattern.hpp"

namespace vireo::select {
namespace {

void clean_all(Vec<Pat>& pats) {
  for (Pat& p : pats) clean_pattern(p);
}

struct Cleaner {
  void operator()(PatIdent& p) const {
    p.by_ref.reset();
    p.mutability.reset();
    if (p.subpat) clean_pattern(*p.subpat);
  }
  void operator()(PatReference& p) const {
    p.mutability.reset();
    clean_pattern(*p.pat);
  }
  void operator()(PatTuple& p) const { clean_all(p.elems.elems); }
  void operator()(PatTupleStruct& p) const { clean_all(p.elems.elems); }
  void operator()(PatSlice& p) const { clean_all(p.elems.elems); }
  void operator()(PatOr& p) const { clean_all(p.cases); }
  void operator()(PatStruct& p) const {
    for (FieldPat& f : p.fields) clean_pattern(*f.pat);
  }
  // A `$p:pat` the runtime passed on arrives in an invisible group, which
  // stands for the pattern itself.
  void operator()(PatGroup& p) const { clean_pattern(*p.pat); }
  // `(ref x)` keeps its markers, and `box`, literals, ranges, paths, macros
  // and the rest have none.
  void operator()(PatParen&) const {}
  void operator()(PatBox&) const {}
  void operator()(PatLeaf&) const {}
};

}  // namespace

// Recursion follows the tree, which the reader kept within max_nesting.
void clean_pattern(Pat& pat) { pat.node.visit(Cleaner{}); }

TokenStream clean_pattern_macro(const TokenStream& input) {
  Result<Pat> pat = read_all(input, [](Cursor& c) { return read_pat(c); });
  if (!pat.ok()) return input;
  clean_pattern(*pat);
  TokenStream out;
  to_tokens(out, *pat);
  return out;
}

}  // namespace vireo::select
