// Types, read for their extent and held as their tokens: paths, references,
// pointers, slices, arrays, tuples, `fn` pointers, `impl`/`dyn` bounds,
// `!`, `_`, qualified paths, macros, HRTBs.
#pragma once

#include "host/syntax/cursor.hpp"
#include "host/tokens/result.hpp"

namespace vireo {

struct Type {
  TokenStream tokens;  // as read
};

Result<Type> read_type(Cursor& c);

void to_tokens(TokenStream& out, const Type& type);

}  // namespace vireo
