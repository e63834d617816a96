// The readers behind read_type, read_expr and read_path, for use by one
// another. Each advances its cursor over what it accepts and keeps nothing:
// the public entries copy the run of trees it passed over.
#pragma once

#include "host/syntax/cursor.hpp"
#include "host/tokens/result.hpp"

namespace vireo {

// Whether a type may go on with `+ Bound`: not after `&`, `*const`, `as`,
// or in a `->` return type (`impl Fn() -> u8 + Send` bounds the `impl`).
enum class Plus { Allowed, Forbidden };

Result<Unit> read_type_extent(Cursor& c, Plus plus);

// Bounds: `Trait + 'a + ?Sized`; at least one.
Result<Unit> read_bounds(Cursor& c, Plus plus);
bool peek_bound(const Cursor& c);

// for<'a, 'b>
Result<Unit> read_bound_lifetimes(Cursor& c);

// <'a, T, 3, Item = u8, Item: Bound>, from its `<` through its `>`.
Result<Unit> read_angle_args(Cursor& c);
// (A, B) -> C
Result<Unit> read_paren_args(Cursor& c);

// 3   -1   { N + 1 }   u8: the value of `N = ..` or of a const parameter.
Result<Unit> read_const_arg(Cursor& c);

// Struct literals are not expressions at the top of an `if`, `while` or
// `match` scrutinee: `if x == S {}` opens the `if` body at the brace.
enum class Structs { Allowed, Forbidden };

Result<Unit> read_expr_extent(Cursor& c, Structs structs);

}  // namespace vireo
