// The command line of vireo-expand.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host/lex/lexer.hpp"

namespace vireo::expand {

// Which entries `vireo::main` and `vireo::test` stand for, as the runtime
// library binds them by its features.
enum class Runtime { MultiThread, Rt, None };

// `--alias PATH=ENTRY`, not yet checked: the bindings check both halves.
struct Alias {
  std::string path;
  std::string entry;
};

// `--cfg NAME` or `--cfg NAME="value"`.
struct CfgSetting {
  std::string name;
  std::optional<std::string> value;
};

struct Options {
  std::string file;  // a path, or "-" for standard input
  Runtime runtime = Runtime::MultiThread;
  Edition edition = Edition::E2021;
  std::vector<Alias> aliases;
  std::vector<CfgSetting> cfgs;
  bool filter_cfg = false;  // any --cfg given
  bool tokens = false;
  bool fmt = false;
  std::optional<std::string> only;
};

struct HelpRequested {};
struct UsageError {
  std::string message;
};

using ParsedOptions = std::variant<Options, HelpRequested, UsageError>;

ParsedOptions parse_options(const std::vector<std::string>& args);

// The text of `--help`.
extern const char* const usage_text;

}  // namespace vireo::expand
