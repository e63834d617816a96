// The patterns that begin with a path or a literal, ranges among them.
#include "host/syntax/extent.hpp"
#include "host/syntax/keyword.hpp"
#include "host/syntax/literal.hpp"
#include "host/syntax/pattern_readers.hpp"

namespace vireo {
namespace {

// Whether a range's upper bound follows `a..`: without one, `0..` is
// half open (`[0.., x]`).
bool peek_range_bound(const Cursor& c) {
  Cursor probe = c;
  return read_lit(probe).has_value() || peek_path_start(c);
}

// 9   -9   'z'   A::MAX   <T as Tr>::MAX
Result<Unit> read_range_bound(Cursor& c) {
  if (read_lit(c)) return Unit{};
  if (!peek_path_start(c)) return c.expected("range pattern bound");
  VIREO_CHECK(read_path(c, PathStyle::Expr));
  return Unit{};
}

// ..=b   ...b   ..b   ..
// The range operator after a bound read from `start`; with none, the bound
// alone is the pattern, of kind `alone`.
Result<Pat> read_range_after(Cursor& c, const TokenTree* start, PatLeafKind alone) {
  if (c.punct("..=") || c.punct("...")) {
    VIREO_CHECK(read_range_bound(c));
  } else if (c.punct("..")) {
    if (peek_range_bound(c)) VIREO_CHECK(read_range_bound(c));
  } else {
    return leaf(alone, tokens_since(start, c));
  }
  return leaf(PatLeafKind::Range, tokens_since(start, c));
}

// m!(...)   m![...]   m! {...}
// Whether `!` and a group follow the path: a macro, whose group we never open.
bool peek_macro_bang(const Cursor& c) {
  const TokenTree* group = c.peek(1);
  return c.peek_punct('!') && !c.peek_punct("!=") && group != nullptr && group->is_group();
}

}  // namespace

bool peek_path_start(const Cursor& c) {
  if (c.peek_punct("::") || c.peek_punct('<')) return true;
  return !c.eof() && is_path_segment(*c.ptr);
}

Result<Pat> read_path_start(Cursor& c) {
  const TokenTree* start = c.ptr;
  VIREO_TRY(Path path, read_path(c, PathStyle::Expr));
  if (path.qself.empty() && peek_macro_bang(c)) {
    c.ptr += 2;
    return leaf(PatLeafKind::Macro, tokens_since(start, c));
  }
  if (c.peek_group(Delimiter::Parenthesis)) {
    PatTupleStruct* p = new_node<PatTupleStruct>();
    p->path = vireo::move(path);
    p->paren = *c.ptr;
    Cursor inner = *c.group(Delimiter::Parenthesis);
    VIREO_TRY(p->elems, read_pat_list(inner));
    return pat_of(p);
  }
  if (c.peek_group(Delimiter::Brace)) return read_struct_body(c, vireo::move(path));
  return read_range_after(c, start, PatLeafKind::Path);
}

Result<Pat> read_lit_start(Cursor& c) {
  const TokenTree* start = c.ptr;
  (void)read_lit(c);  // the caller saw that one is there
  return read_range_after(c, start, PatLeafKind::Lit);
}

Result<Pat> read_range_to(Cursor& c) {
  const TokenTree* start = c.ptr;
  c.ptr += 3;  // `..=` or `...`
  VIREO_CHECK(read_range_bound(c));
  return leaf(PatLeafKind::Range, tokens_since(start, c));
}

}  // namespace vireo
