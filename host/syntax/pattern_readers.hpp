// The readers behind read_pat, for use by one another. Each takes the
// cursor at the first token of its form and leaves it after the last.
#pragma once

#include "host/syntax/pattern.hpp"

namespace vireo {

Pat leaf(PatLeafKind kind, TokenStream tokens);

// ref mut: the marks before a binding's name, read into `p`.
void read_binding_marks(Cursor& c, PatIdent& p);

// An identifier that can be bound by a pattern: not `_`, not reserved
// (`self` aside, as parameters write it).
bool is_binding_name(const TokenTree& t);

// Whether the next tokens begin a path: `a`, `::a`, `<T as Tr>::C`, `Self`.
bool peek_path_start(const Cursor& c);

// (a, b)   (a,)   ()   (..)   (p)
Result<Pat> read_paren_or_tuple(Cursor& c);
// [a, b @ .., c]
Result<Pat> read_slice(Cursor& c);
// Patterns that begin with a path: `None`, `Some(x)`, `P { x }`, `m!()`,
// `A::MIN..=A::MAX`.
Result<Pat> read_path_start(Cursor& c);
// Patterns that begin with a literal: `1`, `-1`, `'a'..='z'`, `0..`.
Result<Pat> read_lit_start(Cursor& c);
// ..=b   ...b
Result<Pat> read_range_to(Cursor& c);

// The elements of a tuple, tuple struct or slice: patterns (alternatives
// allowed) separated by commas, a trailing one allowed, up to the end of
// the group's cursor.
Result<PatList> read_pat_list(Cursor& inner);

// { x: a, ref y, 0: z, .. } after the struct's path.
Result<Pat> read_struct_body(Cursor& c, Path path);

}  // namespace vireo
