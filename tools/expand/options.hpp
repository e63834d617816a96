// The command line of vireo-expand.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "standalone/lex/lexer.hpp"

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

// `2015`, `2018`, `2021` or `2024`; nothing for anything else.
std::optional<Edition> edition_named(std::string_view name);

// The edition's year, as cargo and rustfmt write it.
std::string edition_year(Edition edition);

// NAME or NAME="value", as rustc's --cfg and `rustc --print cfg` write it
// (the quotes are required); nothing for anything else.
std::optional<CfgSetting> parse_cfg_setting(std::string_view text);

// Which target of the crate: its library, or a named binary, test or
// example; `Default` is the library, else the only binary.
enum class TargetKind { Default, Lib, Bin, Test, Example };

struct TargetChoice {
  TargetKind kind = TargetKind::Default;
  std::string name;  // Bin, Test, Example
};

// Which `cfg` attributes of the output are decided.
enum class CfgMode {
  Default,  // what the default build decides: `all()`, `any()`, the crate's features
  Given,    // --cfg: everything not given is unset
  AllArms,  // --all-arms: nothing is removed
};

struct Options {
  std::string file;  // a path, or "-" for standard input; empty in crate mode
  Runtime runtime = Runtime::MultiThread;
  bool runtime_given = false;  // else the crate's manifest decides
  std::vector<Alias> aliases;
  std::vector<CfgSetting> cfgs;
  CfgMode cfg_mode = CfgMode::Default;
  bool tokens = false;
  Edition edition = Edition::E2021;  // in crate mode, the target's unless given
  bool edition_given = false;
  std::optional<std::string> only;
  // Crate mode: run with no FILE, inside a crate.
  std::optional<std::string> item;  // `tests::adds`: one function
  std::optional<std::string> manifest_path;
  std::optional<std::string> package;
  TargetChoice target;

  bool crate_mode() const { return file.empty(); }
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
