// Expressions, read for their extent and held as their tokens.
#pragma once

#include "host/syntax/cursor.hpp"
#include "host/tokens/result.hpp"

namespace vireo {

struct Expr {
  TokenStream tokens;  // as read
};

// One expression of the language's grammar (struct literals allowed).
Result<Expr> read_expr(Cursor& c);

void to_tokens(TokenStream& out, const Expr& expr);

}  // namespace vireo
