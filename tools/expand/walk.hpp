// Depth-first walks over every level of a stream, with an explicit stack:
// user input nests 100,000 groups deep.
#pragma once

#include <functional>

#include "host/tokens/token.hpp"

namespace vireo::standalone {
class Host;
}

namespace vireo::expand {

// What a rewrite step did at one position: how many trees it took from `i`
// on (0 leaves the tree to the walk: a group is entered, anything else
// kept), and whether what it appended in their place differs from them.
struct Taken {
  size_t count = 0;
  bool changed = false;
};

// Offered each position of each level: appends what replaces the trees it
// takes to `out`.
using RewriteStep = std::function<Taken(const TokenStream& level, size_t i, TokenStream& out)>;

// The stream with every level's trees passed through `step`. A group in
// which nothing changed comes back as the very tree it was (the host's own,
// with its handle), not as a copy.
TokenStream rewrite(const TokenStream& stream, const RewriteStep& step);

// The same without building anything: `step` returns how many trees it
// handled at `i` (0: enter a group, else move on). A group's trees come from
// `load` and are held only while the walk is inside the top-level tree that
// holds it, so walking a whole file never holds all of it at once. What a
// step makes in the core's containers (trees, streams) goes with them: it
// keeps only standard values.
using VisitStep = std::function<size_t(const TokenStream& level, size_t i)>;
using GroupLoader = std::function<TokenStream(const TokenTree& group)>;
void visit(const TokenStream& stream, const VisitStep& step, const GroupLoader& load);

// The loader of the groups of a file that `host` lexed.
GroupLoader group_loader(standalone::Host& host);

}  // namespace vireo::expand
