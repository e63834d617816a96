/*
 * Gathers the cfg settings of a crate's build from the package's features, the flags in the
 * environment, the target's kind and rustc's own answer. `build_cfg` joins them in one CfgSet and
 * also records which names are decided, which are open, and whether the set is closed. It reads
 * environment variables and starts rustc, so its result depends on more than its argument.
 */
#include "tools/expand/build_cfg.hpp"

#include <cstdlib>
#include <string>
#include <utility>

#include "tools/expand/process.hpp"

namespace vireo::expand {
namespace {

// The words are views into `text`, which must outlive them. Runs of separators count as one and
// yield no empty words.
std::vector<std::string_view> words(std::string_view text, bool encoded) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    auto is_gap = [&](char c) {
      return encoded ? c == '\x1f' : c == ' ' || c == '\t' || c == '\n';
    };
    while (i < text.size() && is_gap(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !is_gap(text[i])) ++i;
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

// rustc's cfg for the host, one `name` or `name="value"` a line.
std::optional<std::vector<CfgSetting>> rustc_cfgs() {
  const char* rustc = std::getenv("RUSTC");
  auto done =
      run_program({rustc != nullptr && *rustc != '\0' ? rustc : "rustc", "--print", "cfg"}, "");
  // No answer is kept apart from an empty one, because `build_cfg` closes the set only when rustc
  // answered.
  if (!done || done->status != 0) return std::nullopt;
  std::vector<CfgSetting> out;
  for (std::string_view line : words(done->out, false)) {
    if (auto c = parse_cfg_setting(line)) out.push_back(std::move(*c));
  }
  return out;
}

}  // namespace

std::vector<CfgSetting> rustflags_cfgs(std::string_view flags, bool encoded) {
  std::vector<CfgSetting> out;
  std::vector<std::string_view> w = words(flags, encoded);
  for (size_t i = 0; i < w.size(); ++i) {
    std::string_view value;
    // Takes `--cfg unix` as two words and `--cfg=unix` as one. Stepping `i` keeps the value from
    // being read as a flag; a last `--cfg` with no value is skipped.
    if (w[i] == "--cfg" && i + 1 < w.size()) {
      value = w[++i];
    } else if (w[i].substr(0, 6) == "--cfg=") {
      value = w[i].substr(6);
    } else {
      continue;
    }
    if (auto c = parse_cfg_setting(value)) out.push_back(std::move(*c));
  }
  return out;
}

CfgSet build_cfg(const CrateInfo& crate) {
  CfgSet set;
  for (const std::string& f : crate.features) set.set.push_back(CfgSetting{"feature", f});
  // The feature list is complete even when rustc gives no answer, so a feature missing from it is
  // off.
  set.decided.push_back("feature");
  const char* encoded = std::getenv("CARGO_ENCODED_RUSTFLAGS");
  const char* plain = std::getenv("RUSTFLAGS");
  // The encoded variable wins whenever it is set, even if empty; RUSTFLAGS is then not read.
  std::vector<CfgSetting> flags = encoded != nullptr ? rustflags_cfgs(encoded, true)
                                  : plain != nullptr ? rustflags_cfgs(plain, false)
                                                     : std::vector<CfgSetting>{};
  set.set.insert(set.set.end(), flags.begin(), flags.end());
  if (crate.target.kind == "test") {
    set.set.push_back(CfgSetting{"test", std::nullopt});
  } else {
    set.undecided.push_back("test");  // `cargo test` builds this target with it
  }
  std::optional<std::vector<CfgSetting>> rustc = rustc_cfgs();
  if (rustc) set.set.insert(set.set.end(), rustc->begin(), rustc->end());
  set.closed = rustc.has_value() && !crate.has_build_script;
  return set;
}

}  // namespace vireo::expand
