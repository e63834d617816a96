// Bounds of `impl`/`dyn` types, generic parameters and where clauses.
#include "host/syntax/extent.hpp"
#include "host/syntax/generics.hpp"
#include "host/syntax/keyword.hpp"
#include "host/syntax/lifetime.hpp"
#include "host/syntax/path.hpp"
#include "host/syntax/readers.hpp"

namespace vireo {
namespace {

// use<'a, T, Self>
Result<Unit> read_precise_captures(Cursor& c) {
  c.next();  // `use`
  if (!c.punct('<')) return c.expected("`<`");
  // The loop test takes the `>` of `use<>` and the one after a trailing comma, as in `use<'a,>`;
  // the check further down takes it after an entry without a comma.
  while (!c.punct('>')) {
    if (peek_lifetime(c)) {
      VIREO_CHECK(read_lifetime(c));
    } else if (!c.ident()) {
      return c.expected("lifetime or identifier");
    }
    if (c.punct('>')) break;
    if (!c.punct(',')) return c.expected("`,` or `>`");
  }
  return Unit{};
}

// ?Sized   for<'a> Fn(&'a u8)   (Trait)
Result<Unit> read_trait_bound(Cursor& c) {
  if (Option<Cursor> inner = c.group(Delimiter::Parenthesis)) {
    // `((((Trait))))` recurses here without passing read_bound's guard.
    Nesting nesting(*inner);
    // group() hands the depth down and Nesting adds one, so every pair of parentheses counts
    // towards max_nesting.
    if (nesting.too_deep()) return nesting.error();
    VIREO_CHECK(read_trait_bound(*inner));
    VIREO_CHECK(expect_end(*inner));
    return Unit{};
  }
  c.punct('?');
  if (c.peek_keyword("for")) VIREO_CHECK(read_bound_lifetimes(c));
  VIREO_CHECK(read_path(c, PathStyle::Type));
  return Unit{};
}

Result<Unit> read_bound(Cursor& c) {
  Nesting nesting(c);
  if (nesting.too_deep()) return nesting.error();
  if (c.peek_group(Delimiter::None)) return through_invisible(c, read_bound);  // `$b:path`
  if (peek_lifetime(c)) {
    VIREO_CHECK(read_lifetime(c));
    return Unit{};
  }
  // Lifetimes and `use` have to be handled before peek_bound(), which accepts both and would send
  // them on to the path reader.
  if (c.peek_keyword("use")) return read_precise_captures(c);
  if (!peek_bound(c)) return c.expected("trait bound");
  return read_trait_bound(c);
}

// Looks at the start only: a yes means that a bound may begin here, not that it is well formed.
bool peek_bound_here(const Cursor& c) {
  if (c.eof()) return false;
  const TokenTree& t = *c.ptr;
  return peek_lifetime(c) || t.is_punct('?') || t.is_group(Delimiter::Parenthesis) ||
         t.is_ident("for") || t.is_ident("use") || c.peek_punct("::") || is_path_segment(t);
}

}  // namespace

bool peek_bound(const Cursor& c) {
  return c.peek_group(Delimiter::None) ? peek_bound_here(c.look_inside()) : peek_bound_here(c);
}

// Trait + 'a + ?Sized +
// A trailing `+` is allowed, as in `T: Copy + ,`.
Result<Unit> read_bounds(Cursor& c, Plus plus) {
  // At least one bound is required, so a caller that allows an empty list must check first. In
  // `Copy + 'a + ,` the last `+` is taken, peek_bound() refuses the comma, and the comma stays for
  // the caller.
  VIREO_CHECK(read_bound(c));
  while (plus == Plus::Allowed && c.peek_punct('+') && !c.peek_punct("+=")) {
    c.next();
    if (!peek_bound(c)) break;
    VIREO_CHECK(read_bound(c));
  }
  return Unit{};
}

// for<'a, 'b: 'a>
Result<Unit> read_bound_lifetimes(Cursor& c) {
  if (!c.keyword("for")) return c.expected("`for`");
  // Only peeked, because read_generic_params starts at the `<` itself.
  if (!c.peek_punct('<')) return c.expected("`<`");
  VIREO_CHECK(read_generic_params(c));
  return Unit{};
}

}  // namespace vireo
