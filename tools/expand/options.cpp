#include "tools/expand/options.hpp"

#include <string_view>

namespace vireo::expand {

const char* const usage_text =
    "usage: vireo-expand [OPTIONS] FILE|-\n"
    "\n"
    "Prints FILE with every function under an entry attribute and every\n"
    "select helper invocation replaced by its expansion.\n"
    "\n"
    "options:\n"
    "  --runtime multi-thread|rt|none  the entries vireo::main and vireo::test\n"
    "                                  stand for (default multi-thread)\n"
    "  --alias PATH=ENTRY              another path for an entry (repeatable)\n"
    "  --edition 2015|2018|2021|2024   the edition to read FILE in (default 2021)\n"
    "  --cfg NAME | --cfg NAME=\"VALUE\" keep only what compiles with these set\n"
    "                                  (repeatable; default: keep every arm)\n"
    "  --tokens                        list the expansions' tokens instead\n"
    "  --only NAME                     only the expansion of function NAME\n"
    "  --fmt                           format the code with rustfmt\n"
    "  -h, --help                      this text\n";

namespace {

std::optional<Runtime> runtime_named(std::string_view name) {
  if (name == "multi-thread") return Runtime::MultiThread;
  if (name == "rt") return Runtime::Rt;
  if (name == "none") return Runtime::None;
  return std::nullopt;
}

std::optional<Edition> edition_named(std::string_view name) {
  if (name == "2015") return Edition::E2015;
  if (name == "2018") return Edition::E2018;
  if (name == "2021") return Edition::E2021;
  if (name == "2024") return Edition::E2024;
  return std::nullopt;
}

std::optional<Alias> alias_of(std::string_view text) {
  size_t eq = text.find('=');
  if (eq == std::string_view::npos || eq == 0 || eq + 1 == text.size()) return std::nullopt;
  return Alias{std::string(text.substr(0, eq)), std::string(text.substr(eq + 1))};
}

// NAME or NAME="value"; the quotes are required, as rustc's --cfg has them.
std::optional<CfgSetting> cfg_of(std::string_view text) {
  size_t eq = text.find('=');
  if (eq == std::string_view::npos) {
    if (text.empty()) return std::nullopt;
    return CfgSetting{std::string(text), std::nullopt};
  }
  std::string_view value = text.substr(eq + 1);
  if (eq == 0 || value.size() < 2 || value.front() != '"' || value.back() != '"') {
    return std::nullopt;
  }
  return CfgSetting{std::string(text.substr(0, eq)),
                    std::string(value.substr(1, value.size() - 2))};
}

// An option that takes a value: fills `out` with the option's problem when
// it has none or a bad one.
std::optional<UsageError> take_value(const std::string& option, const std::string& value,
                                     Options& out) {
  if (option == "--runtime") {
    auto r = runtime_named(value);
    if (!r) return UsageError{"--runtime takes multi-thread, rt or none, not `" + value + "`"};
    out.runtime = *r;
  } else if (option == "--edition") {
    auto e = edition_named(value);
    if (!e) return UsageError{"--edition takes 2015, 2018, 2021 or 2024, not `" + value + "`"};
    out.edition = *e;
  } else if (option == "--alias") {
    auto a = alias_of(value);
    if (!a) return UsageError{"--alias takes PATH=ENTRY, not `" + value + "`"};
    out.aliases.push_back(*a);
  } else if (option == "--cfg") {
    auto c = cfg_of(value);
    if (!c) return UsageError{"--cfg takes NAME or NAME=\"VALUE\", not `" + value + "`"};
    out.cfgs.push_back(*c);
    out.filter_cfg = true;
  } else {
    out.only = value;
  }
  return std::nullopt;
}

bool takes_value(std::string_view option) {
  return option == "--runtime" || option == "--edition" || option == "--alias" ||
         option == "--cfg" || option == "--only";
}

}  // namespace

ParsedOptions parse_options(const std::vector<std::string>& args) {
  Options out;
  bool have_file = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-h" || a == "--help") return HelpRequested{};
    if (takes_value(a)) {
      if (i + 1 == args.size()) return UsageError{a + " needs a value"};
      if (auto e = take_value(a, args[++i], out)) return *e;
    } else if (a == "--tokens") {
      out.tokens = true;
    } else if (a == "--fmt") {
      out.fmt = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return UsageError{"unknown option `" + a + "`"};
    } else if (have_file) {
      return UsageError{"more than one file given"};
    } else {
      out.file = a;
      have_file = true;
    }
  }
  if (!have_file) return UsageError{"no file given"};
  return out;
}

}  // namespace vireo::expand
