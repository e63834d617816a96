// Generic parameters `<'a, T: Bound = D, const N: usize>` and where clauses.
#pragma once

#include "host/syntax/cursor.hpp"
#include "host/tokens/result.hpp"

namespace vireo {

struct Generics {
  TokenStream params;        // `<` ... `>` as read; empty when none
  TokenStream where_clause;  // `where` ... as read, up to the body; empty when none
};

// The parameter list, when the next token is `<`.
Result<TokenStream> read_generic_params(Cursor& c);
// A where clause, when the next token is `where`; stops before a brace
// group or `;`.
Result<TokenStream> read_where_clause(Cursor& c);

}  // namespace vireo
