// The vireo-expand command: a file or a crate with its entry attributes and
// select helper invocations expanded, for reading what the macros make of it.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "tools/expand/cargo_metadata.hpp"
#include "tools/expand/crate_run.hpp"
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

int finish(const Outcome& outcome) {
  put(stdout, outcome.out);
  put(stderr, outcome.err);
  return outcome.status;
}

int expand_crate(const Options& options) {
  auto crate = load_crate(options);
  if (auto* message = std::get_if<std::string>(&crate)) {
    put(stderr, "vireo-expand: " + *message + "\n");
    return status_usage;
  }
  const CrateInfo& info = std::get<CrateInfo>(crate);
  Options in_crate = crate_options(options, info);
  Readable readable(edition_year(in_crate.edition));
  return finish(run_crate(in_crate, info, readable));
}

// The manifest of the crate that holds `file`, if any: the nearest
// Cargo.toml in the file's folder or above.
std::optional<std::filesystem::path> crate_around(const std::string& file) {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::absolute(file, ec).parent_path();
  for (; !ec; dir = dir.parent_path()) {
    std::error_code absent;
    if (std::filesystem::is_regular_file(dir / "Cargo.toml", absent)) return dir / "Cargo.toml";
    if (dir == dir.parent_path()) break;
  }
  return std::nullopt;
}

int expand_file(const Options& options) {
  if (options.file != "-") {
    if (auto manifest = crate_around(options.file)) {
      std::error_code ec;
      std::filesystem::path near = std::filesystem::proximate(*manifest, ec);
      put(stderr, "vireo-expand: note: " + options.file +
                      " is read on its own: the runtime features, edition and cfg of its crate (" +
                      (ec ? *manifest : near).generic_string() +
                      ") are not read; run `cargo vireo-expand` for them\n");
    }
  }
  auto source = read_source(options.file);
  if (auto* e = std::get_if<SourceError>(&source)) {
    put(stderr, render(*e));
    return status_usage;
  }
  Readable readable(edition_year(options.edition));
  return finish(run(options, std::get<SourceFile>(source), &readable));
}

}  // namespace

// The command, callable from another program's main: the cargo package's
// binary is a Rust main that calls it.
extern "C" int vireo_expand_main(int argc, char** argv) {
  try {
    ParsedOptions parsed = parse_options(std::vector<std::string>(argv + 1, argv + argc));
    if (std::holds_alternative<HelpRequested>(parsed)) {
      put(stdout, usage_text);
      return 0;
    }
    if (auto* e = std::get_if<UsageError>(&parsed)) return usage(e->message);
    const Options& options = std::get<Options>(parsed);
    return options.crate_mode() ? expand_crate(options) : expand_file(options);
  } catch (const std::exception& e) {
    put(stderr, std::string("vireo-expand: internal error: ") + e.what() + "\n");
    return status_usage;
  }
}
