// One run of vireo-expand over a file that has been read: everything but
// the I/O, so that tests can drive it.
#pragma once

#include <string>
#include <vector>

#include "host/standalone/standalone_host.hpp"
#include "tools/expand/bindings.hpp"
#include "tools/expand/options.hpp"
#include "tools/expand/source_file.hpp"
#include "tools/expand/splice.hpp"

namespace vireo::expand {

// Exit statuses.
inline constexpr int status_clean = 0;
inline constexpr int status_errors = 1;  // a compile error or a failed expansion
inline constexpr int status_usage = 2;   // bad options or input that is not tokens

struct Outcome {
  std::string out;
  std::string err;
  int status = status_clean;
};

Outcome run(const Options& options, const SourceFile& file);

// Every site of `tokens`, expanded (and cfg-filtered as the options say),
// in the order of the file.
std::vector<Expansion> expand_sites(const TokenStream& tokens, const Options& options,
                                    standalone::Host& host, const Bindings& bindings);

}  // namespace vireo::expand
