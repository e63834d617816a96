// vireo-expand: a file with its entry attributes and select helper
// invocations expanded, for reading what the macros make of it.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/expand/diagnostic.hpp"
#include "tools/expand/formatter.hpp"
#include "tools/expand/options.hpp"
#include "tools/expand/run.hpp"
#include "tools/expand/source_file.hpp"

namespace {

using namespace vireo::expand;

void put(std::FILE* to, const std::string& text) { std::fwrite(text.data(), 1, text.size(), to); }

int usage(const std::string& message) {
  put(stderr, "vireo-expand: " + message + "\n" + usage_text);
  return status_usage;
}

int expand(const Options& options) {
  auto source = read_source(options.file);
  if (auto* e = std::get_if<SourceError>(&source)) {
    put(stderr, render(*e));
    return status_usage;
  }
  Outcome outcome = run(options, std::get<SourceFile>(source));
  if (options.fmt && !options.tokens && outcome.status != status_usage) {
    std::string why;
    if (auto formatted = rustfmt(outcome.out, why)) {
      outcome.out = std::move(*formatted);
    } else {
      outcome.err += "vireo-expand: " + why + "; the code is shown unformatted\n";
    }
  }
  put(stdout, outcome.out);
  put(stderr, outcome.err);
  return outcome.status;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    ParsedOptions parsed = parse_options(std::vector<std::string>(argv + 1, argv + argc));
    if (std::holds_alternative<HelpRequested>(parsed)) {
      put(stdout, usage_text);
      return 0;
    }
    if (auto* e = std::get_if<UsageError>(&parsed)) return usage(e->message);
    return expand(std::get<Options>(parsed));
  } catch (const std::exception& e) {
    put(stderr, std::string("vireo-expand: internal error: ") + e.what() + "\n");
    return status_usage;
  }
}
