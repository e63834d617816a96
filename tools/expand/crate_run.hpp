// Crate mode: the files of one target, found from its root through its
// `mod` items, expanded with the runtime and edition that cargo reports.
#pragma once

#include "tools/expand/cargo_metadata.hpp"
#include "tools/expand/formatter.hpp"
#include "tools/expand/options.hpp"
#include "tools/expand/run.hpp"

namespace vireo::expand {

// The options with what the crate decides where the command line did not:
// the runtime (from its dependency's features) and the edition.
Options crate_options(Options options, const CrateInfo& crate);

// Without an item path: each file with sites under a header line, and on
// stderr how many sites were expanded (or that there were none). With one:
// that function's expansion alone.
Outcome run_crate(const Options& options, const CrateInfo& crate, Readable& readable);

}  // namespace vireo::expand
