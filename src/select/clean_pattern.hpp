// A `select!` branch pattern without its binding modifiers.
#pragma once

#include "host/syntax/pattern.hpp"
#include "host/tokens/token.hpp"

namespace vireo::select {

// Removes the `ref` and `mut` markers of identifier patterns and the `mut`
// of reference patterns, through every kind that holds sub-patterns except
// parentheses.
void clean_pattern(Pat& pattern);

// The cleaned pattern, or `input` itself when it is not exactly one pattern.
TokenStream clean_pattern_macro(const TokenStream& input);

}  // namespace vireo::select
