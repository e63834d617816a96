// What `cargo metadata --format-version 1` says about the crate to expand:
// the package, the target and its edition, and the resolved features of the
// runtime dependency, which decide what `vireo::main` and `vireo::test`
// stand for.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tools/expand/json.hpp"
#include "tools/expand/options.hpp"

namespace vireo::expand {

// The runtime library's package name.
inline constexpr std::string_view runtime_package = "vireo";

struct CrateTarget {
  std::string name;
  std::string kind;  // `lib` (any library kind), `bin`, `test`, `example`, ...
  std::filesystem::path root;
  std::string edition;
};

struct CrateInfo {
  std::string package;
  CrateTarget target;
  // From the features of the runtime dependency, those other dependencies
  // turn on included; nothing when the package does not depend on it.
  std::optional<Runtime> runtime;
  std::string runtime_crate;          // its name in the code: `vireo` or a rename
  std::vector<std::string> features;  // the package's own enabled features
  bool has_build_script = false;
};

// Runs cargo (`$CARGO`, as cargo sets it for its subcommands, else `cargo`
// on PATH) and reads its answer; a message when that fails.
std::variant<CrateInfo, std::string> load_crate(const Options& options);

// The same from the metadata already read.
std::variant<CrateInfo, std::string> read_crate(const Json& metadata, const Options& options);

}  // namespace vireo::expand
