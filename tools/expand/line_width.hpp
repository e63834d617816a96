// Whether a statement fits on a line, estimated from its tokens, so that
// the printer can break a long method chain or attribute list as a reader
// would; a guess is enough, as the breaks never change the tokens.
#pragma once

#include <cstddef>

#include "host/tokens/token.hpp"

namespace vireo::expand {

// Lines are kept to this many columns where the printer can break them.
inline constexpr size_t line_columns = 100;

// Whether trees from `i` on, up to and including the level's next `;` and at
// most `count` of them, print wider than `room`. A brace group holding
// statements ends the measure (it prints on lines of its own), and it reads
// no further than `room` columns: a deep body costs no more than a line.
bool wider_than(const TokenStream& level, size_t i, size_t count, size_t room);

}  // namespace vireo::expand
