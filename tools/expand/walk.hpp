// Depth-first walks over every level of a stream, with an explicit stack:
// user input nests 100,000 groups deep.
#pragma once

#include <functional>

#include "host/token.hpp"

namespace vireo::expand {

// Offered each position of each level: takes trees from `i` on, appending
// what replaces them to `out` and returning how many it took; 0 leaves the
// tree to the walk (a group is entered, anything else kept).
using RewriteStep = std::function<size_t(const TokenStream& level, size_t i, TokenStream& out)>;

// The stream with every level's trees passed through `step`.
TokenStream rewrite(const TokenStream& stream, const RewriteStep& step);

// The same without building anything: `step` returns how many trees it
// handled at `i` (0: enter a group, else move on).
using VisitStep = std::function<size_t(const TokenStream& level, size_t i)>;
void visit(const TokenStream& stream, const VisitStep& step);

}  // namespace vireo::expand
