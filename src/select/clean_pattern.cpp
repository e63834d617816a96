// Placeholder until the select helpers land.
#include "src/select/clean_pattern.hpp"

namespace vireo::select {

TokenStream clean_pattern_macro(const TokenStream& input) { return input; }

}  // namespace vireo::select
