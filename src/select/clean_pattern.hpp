// A `select!` branch pattern without its binding modifiers.
#pragma once

#include "host/token.hpp"

namespace vireo::select {

// The cleaned pattern, or `input` itself when it is not exactly one pattern.
TokenStream clean_pattern_macro(const TokenStream& input);

}  // namespace vireo::select
