/*
 * Turns the argument list into an Options value, a help request or a usage error, stopping at the
 * first argument that settles the matter. parse_options walks the list once; takes_value tells it
 * which options consume the argument after them, and take_value checks and stores that pair.
 * Whether a FILE was given decides crate mode, so the options meant for a crate are checked
 * against it only after the loop.
 */
#include "tools/expand/options.hpp"

#include <string_view>

namespace vireo::expand {

// Written by hand, apart from the parsing below: an option added there appears in the help only
// when it is added here too.
const char* const usage_text =
    "usage: vireo-expand [OPTIONS] FILE|-\n"
    "       cargo vireo-expand [OPTIONS] [ITEM]\n"
    "\n"
    "Prints FILE with every function under an entry attribute and every\n"
    "select helper invocation replaced by its expansion. Without FILE, run\n"
    "in a crate: every file of the target that has sites, or only the\n"
    "function ITEM (`tests::adds`, `main`), with the runtime's features and\n"
    "the edition read from the crate's manifest.\n"
    "\n"
    "options:\n"
    "  --runtime multi-thread|rt|none  the entries vireo::main and vireo::test\n"
    "                                  stand for (default: the runtime's\n"
    "                                  features, or multi-thread for a FILE)\n"
    "  --alias PATH=ENTRY              another path for an entry (repeatable)\n"
    "  --cfg NAME | --cfg NAME=\"VALUE\" keep only what compiles with these set\n"
    "                                  (repeatable)\n"
    "  --all-arms                      keep every cfg arm (default: what the\n"
    "                                  default build compiles)\n"
    "  --tokens                        list the expansions' tokens instead\n"
    "  --only NAME                     only the expansion of function NAME\n"
    "  --edition 2015|2018|2021|2024   the edition to read FILE in (default 2021)\n"
    "  --fmt                           format with rustfmt (the default, when\n"
    "                                  it is on PATH)\n"
    "  --manifest-path PATH            the crate's Cargo.toml\n"
    "  -p, --package NAME              the package, in a workspace\n"
    "  --lib | --bin NAME | --test NAME | --example NAME\n"
    "                                  the target (default: the library, or\n"
    "                                  the only binary)\n"
    "  -h, --help                      this text\n";

namespace {

std::optional<Runtime> runtime_named(std::string_view name) {
  if (name == "multi-thread") return Runtime::MultiThread;
  if (name == "rt") return Runtime::Rt;
  if (name == "none") return Runtime::None;
  return std::nullopt;
}

// Splits at the first `=`, so `a=b=c` gives the path `a` and the entry `b=c`. Both halves must be
// non-empty: `=b` and `a=` are refused.
std::optional<Alias> alias_of(std::string_view text) {
  size_t eq = text.find('=');
  if (eq == std::string_view::npos || eq == 0 || eq + 1 == text.size()) return std::nullopt;
  return Alias{std::string(text.substr(0, eq)), std::string(text.substr(eq + 1))};
}

// Serves both as the test for a named target option, in takes_value, and as the mapping to its
// kind, in take_value.
std::optional<TargetKind> target_option(std::string_view option) {
  if (option == "--bin") return TargetKind::Bin;
  if (option == "--test") return TargetKind::Test;
  if (option == "--example") return TargetKind::Example;
  return std::nullopt;
}

// An option that takes a value: its problem when the value is bad.
std::optional<UsageError> take_value(const std::string& option, const std::string& value,
                                     Options& out) {
  if (option == "--runtime") {
    auto r = runtime_named(value);
    if (!r) return UsageError{"--runtime takes multi-thread, rt or none, not `" + value + "`"};
    out.runtime = *r;
    // Recorded apart from the value, since an explicit `multi-thread` equals the default and could
    // not be told from no option at all.
    out.runtime_given = true;
  } else if (option == "--alias") {
    auto a = alias_of(value);
    if (!a) return UsageError{"--alias takes PATH=ENTRY, not `" + value + "`"};
    out.aliases.push_back(*a);
  } else if (option == "--cfg") {
    auto c = parse_cfg_setting(value);
    if (!c) return UsageError{"--cfg takes NAME or NAME=\"VALUE\", not `" + value + "`"};
    out.cfgs.push_back(*c);
    // Only the default mode gives way, so `--all-arms` holds whether it comes before or after
    // `--cfg`.
    if (out.cfg_mode == CfgMode::Default) out.cfg_mode = CfgMode::Given;
  } else if (option == "--edition") {
    auto e = edition_named(value);
    if (!e) return UsageError{"--edition takes 2015, 2018, 2021 or 2024, not `" + value + "`"};
    out.edition = *e;
    out.edition_given = true;
  } else if (option == "--manifest-path") {
    out.manifest_path = value;
  } else if (option == "-p" || option == "--package") {
    out.package = value;
  } else if (auto kind = target_option(option)) {
    // `--lib` makes the same check in parse_options, so at most one target option is accepted,
    // even if the same one is repeated. Options such as `--package` differ: there the last value
    // replaces the earlier ones.
    if (out.target.kind != TargetKind::Default) return UsageError{"more than one target given"};
    out.target = TargetChoice{*kind, value};
  } else {
    // What is left is `--only`. An option added to takes_value without a branch of its own above
    // would land here and overwrite the function name.
    out.only = value;
  }
  return std::nullopt;
}

// Must list exactly the options that take_value handles: one left out here would be reported as
// unknown, or taken for a flag, and its value read as a file or item.
bool takes_value(std::string_view option) {
  return option == "--runtime" || option == "--alias" || option == "--cfg" || option == "--only" ||
         option == "--edition" || option == "--manifest-path" || option == "-p" ||
         option == "--package" || target_option(option).has_value();
}

// A FILE is `-` or reads as a path; anything else is an item path.
bool is_file_argument(std::string_view a) {
  // `main.rs` and `src/main` are files, while `main` and `tests::adds` are items. The size check
  // means that a bare `.rs` does not count as a file name.
  return a == "-" || a.find('/') != std::string_view::npos ||
         (a.size() > 3 && a.substr(a.size() - 3) == ".rs");
}

}  // namespace

std::optional<Edition> edition_named(std::string_view name) {
  if (name == "2015") return Edition::E2015;
  if (name == "2018") return Edition::E2018;
  if (name == "2021") return Edition::E2021;
  if (name == "2024") return Edition::E2024;
  return std::nullopt;
}

std::string edition_year(Edition edition) {
  switch (edition) {
    case Edition::E2015:
      return "2015";
    case Edition::E2018:
      return "2018";
    case Edition::E2021:
      return "2021";
    case Edition::E2024:
      return "2024";
  }
  // Reached only for a value outside the enumerators; it matches the default edition in Options.
  return "2021";
}

std::optional<CfgSetting> parse_cfg_setting(std::string_view text) {
  size_t eq = text.find('=');
  if (eq == std::string_view::npos) {
    if (text.empty()) return std::nullopt;
    return CfgSetting{std::string(text), std::nullopt};
  }
  std::string_view value = text.substr(eq + 1);
  // The size check keeps a lone `"` from passing as both the opening and the closing quote. For
  // `feature="rt"`, `eq` is 7 and `value` is the four characters `"rt"`, of which the two in the
  // middle are kept. `feature=""` is accepted with an empty value, which differs from `feature`
  // with no value.
  if (eq == 0 || value.size() < 2 || value.front() != '"' || value.back() != '"') {
    return std::nullopt;
  }
  return CfgSetting{std::string(text.substr(0, eq)),
                    std::string(value.substr(1, value.size() - 2))};
}

ParsedOptions parse_options(const std::vector<std::string>& args) {
  Options out;
  bool have_positional = false;
  // Run as `cargo vireo-expand`, cargo passes the subcommand's name first.
  size_t first = !args.empty() && args[0] == "vireo-expand" ? 1 : 0;
  for (size_t i = first; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Help wins over whatever follows it, but an error in an earlier argument has already been
    // returned.
    if (a == "-h" || a == "--help") return HelpRequested{};
    if (takes_value(a)) {
      // The next argument is consumed whatever it looks like, so in `--only --help` the name is
      // `--help` and no help is shown.
      if (i + 1 == args.size()) return UsageError{a + " needs a value"};
      if (auto e = take_value(a, args[++i], out)) return *e;
    } else if (a == "--tokens") {
      out.tokens = true;
    } else if (a == "--fmt") {
      // Formatting is the default; the option stays for scripts that pass it.
    } else if (a == "--all-arms") {
      out.cfg_mode = CfgMode::AllArms;
    } else if (a == "--lib") {
      if (out.target.kind != TargetKind::Default) return UsageError{"more than one target given"};
      out.target.kind = TargetKind::Lib;
    } else if (a.size() > 1 && a[0] == '-') {
      return UsageError{"unknown option `" + a + "`"};
    } else if (have_positional) {
      return UsageError{"more than one file or item given"};
    } else {
      (is_file_argument(a) ? out.file : out.item.emplace()) = a;
      // One flag covers files and items, so `a.rs adds` is refused as well as two files.
      have_positional = true;
    }
  }
  // Checked after the loop because a FILE may follow these options on the command line.
  if (!out.crate_mode()) {
    if (out.manifest_path || out.package || out.target.kind != TargetKind::Default) {
      return UsageError{
          "--manifest-path, --package and the target options are for a crate, "
          "not a FILE"};
    }
  }
  return out;
}

}  // namespace vireo::expand
