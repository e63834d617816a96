// Paths: `a::b`, `::a`, `Vec<T>`, `Iterator<Item = u8>`, `Fn(u8) -> u8`,
// `a::<T>` (expression position), `<T as Trait>::X`, `crate::x`, `Self`.
#pragma once

#include "host/base/str.hpp"
#include "host/base/vec.hpp"
#include "host/syntax/cursor.hpp"
#include "host/tokens/result.hpp"

namespace vireo {

// Where a path stands decides how generic arguments are written.
enum class PathStyle {
  Type,  // `Vec<T>`, `Vec::<T>`, `Fn(A) -> B`
  Expr,  // `Vec::<T>` only: a bare `<` is an operator there
  Mod,   // no generic arguments (`pub(in a::b)`, attribute paths)
};

struct PathSegment {
  TokenTree ident;
  // The arguments as written: `<...>` (with the `::` of a turbofish) or
  // `(A, B) -> C`. Empty when there are none.
  TokenStream arguments;
};

struct Path {
  TokenStream tokens;  // every token as read, in order
  bool leading_colon = false;
  TokenStream qself;  // `<T as Trait>` of a qualified path; empty otherwise
  Vec<PathSegment> segments;

  // Out of line, as for Signature: readers hold these on every early return.
  Path() = default;
  Path(Path&& other) noexcept;
  Path& operator=(Path&& other) noexcept;
  Path(const Path& other) = delete;
  Path& operator=(const Path& other) = delete;

  // The identifier when the path is exactly one: no leading `::`, no
  // qualified self, one segment without arguments. Null otherwise.
  const TokenTree* single_ident() const;
};

Result<Path> read_path(Cursor& c, PathStyle style);

// The whole of `text` read as a path in type position, every token at
// `span`: `vireo::inner` of `crate = "vireo::inner"`. No qualified self.
Result<Path> path_from_str(Str text, Span span);

void to_tokens(TokenStream& out, const Path& path);

}  // namespace vireo
