// Runs expansions through the standalone host, expanding the sites in each
// output in turn, and collects what the user must be told.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "standalone/standalone_host.hpp"
#include "tools/expand/bindings.hpp"
#include "tools/expand/sites.hpp"

namespace vireo::expand {

// Outputs that name sites again are expanded this many rounds deep; past
// that an expansion that keeps producing sites is an error, not a hang.
inline constexpr uint32_t max_rounds = 32;

// Bytes [begin, end) of the source text; unknown for tokens it did not make.
struct Range {
  uint32_t begin = 0;
  uint32_t end = 0;
  bool known = false;
};

struct Diagnostic {
  std::string message;
  Range range;
  bool warning = false;  // else an error
};

class Expander {
 public:
  Expander(standalone::Host& host, const Bindings& bindings) : host_(host), bindings_(bindings) {}

  // The site's expansion with the sites in its output expanded too, or
  // nothing when it failed. `outer` is where an invocation without a
  // position of its own is reported.
  std::optional<TokenStream> expand(const Site& site, Range outer, uint32_t round = 0);

  // `stream` with every site in it expanded.
  TokenStream expand_within(const TokenStream& stream, Range call, uint32_t round);

  // Where the tokens from `first` to `last` stand; `fallback` when unknown.
  Range range_of(const TokenTree& first, const TokenTree& last, Range fallback) const;

  // What the expansions so far reported, taken out.
  std::vector<Diagnostic> take_diagnostics() { return std::move(diagnostics_); }

 private:
  standalone::Expanded run(const Site& site);
  void report_compile_errors(const TokenStream& output, Range call);

  standalone::Host& host_;
  const Bindings& bindings_;
  std::vector<Diagnostic> diagnostics_;
};

}  // namespace vireo::expand
