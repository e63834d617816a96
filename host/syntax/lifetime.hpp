// 'a
// ^^
// A lifetime or label: a joint `'` and an identifier (`'static`, `'_`).
#pragma once

#include "host/syntax/cursor.hpp"
#include "host/tokens/result.hpp"

namespace vireo {

bool peek_lifetime(const Cursor& c);

// Takes a lifetime; gives its `'`.
Result<const TokenTree*> read_lifetime(Cursor& c);

// 'a + 'b + 'c
// Lifetimes joined by `+`, a trailing `+` allowed; none is fine.
Result<Unit> read_lifetime_bounds(Cursor& c);

}  // namespace vireo
