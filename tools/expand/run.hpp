// One run of vireo-expand over a file that has been read: everything but
// the I/O, so that tests can drive it. Crate mode runs the same steps on
// each file of a target (crate_run.hpp).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "standalone/standalone_host.hpp"
#include "tools/expand/bindings.hpp"
#include "tools/expand/cfg_filter.hpp"
#include "tools/expand/formatter.hpp"
#include "tools/expand/options.hpp"
#include "tools/expand/source_file.hpp"
#include "tools/expand/splice.hpp"
#include "tools/expand/walk.hpp"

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

Outcome usage_error(std::string message);

// The file's tokens in `edition`, or the outcome that reports where it does
// not lex.
std::variant<TokenStream, Outcome> lex_source(standalone::Host& host, const SourceFile& file,
                                              Edition edition);

// The sites of one file, expanded, and the attributes that look like
// entries but name none.
struct FileExpansions {
  std::vector<Expansion> sites;
  std::vector<Diagnostic> warnings;
};

// How an expansion is kept: printed, so that its trees go with the site.
using SitePrinter = std::function<std::string(const TokenStream& expansion)>;

// The printer of a run: a token listing (`tokens`) or code, with doc
// comments as comments again.
SitePrinter site_printer(bool tokens, const standalone::Host& host, const SourceFile& file);

// Every site of `tokens`, expanded (and cfg-filtered when `cfg` is given)
// and printed by `print`, in the order of the file. Each site's trees live
// only while it is expanded and printed: a file of many sites costs what
// their printed code takes.
FileExpansions expand_sites(const TokenStream& tokens, const std::optional<CfgSet>& cfg,
                            standalone::Host& host, const Bindings& bindings,
                            const SitePrinter& print);

// The diagnostics of `shown` and the warnings, rendered onto `outcome`,
// whose status becomes `status_errors` when one is an error.
void report(const SourceFile& file, const std::vector<Expansion>& shown,
            const std::vector<Diagnostic>& warnings, Outcome& outcome);

// How a run prints what it shows.
struct Printing {
  bool whole_file = true;        // the file with its sites replaced, else the code alone
  bool tokens = false;           // token listings instead of code
  Readable* readable = nullptr;  // formats the code when given
};

// What is printed for `shown`. In a whole file only the expansions of items
// are formatted, so that the rest stays byte for byte as written.
std::string print_output(const SourceFile& file, std::vector<Expansion> shown,
                         const Printing& printing, std::string& err);

// File mode; the code formatted by `readable` when given.
Outcome run(const Options& options, const SourceFile& file, Readable* readable = nullptr);

}  // namespace vireo::expand
