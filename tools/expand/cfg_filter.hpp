// Keeps what a build with the given cfgs would compile: an item or
// statement under a false `#[cfg(...)]` goes, the `cfg` attributes of what
// stays go too.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/syntax/meta.hpp"
#include "host/tokens/token.hpp"
#include "tools/expand/options.hpp"

namespace vireo::expand {

// What a build decides. With `closed`, a name not set is unset (a build
// given its cfgs); without, only the names in `decided` are known in full
// and the rest undecided (the default build: `unix` may hold or not, but a
// crate's features are known).
struct CfgSet {
  std::vector<CfgSetting> set;
  bool closed = false;
  std::vector<std::string> decided;
  // Names left open even in a closed set: `test` outside a test target,
  // which `cargo test` builds with it.
  std::vector<std::string> undecided = {};
};

// What the options decide, over what is known of the build (a crate's
// features, rustc's cfg); nothing under --all-arms. --cfg closes the set.
std::optional<CfgSet> cfg_set_of(const Options& options, CfgSet build = {});

// Whether a predicate (`all(a, not(b))`, `name`, `name = "v"`) holds;
// nothing when it does not read as one or `set` does not decide it.
std::optional<bool> cfg_holds(const Meta& predicate, const CfgSet& set, uint32_t depth = 0);

// The first `#[cfg(...)]` among the outer attributes [i, end) of `level`
// that `set` decides false, as written (`#[cfg(windows)]`); nothing when the
// item is in the build.
std::optional<std::string> false_cfg(const TokenStream& level, size_t i, size_t end,
                                     const CfgSet& set);

// The same among the inner attributes that begin a file (`#![cfg(unix)]`):
// the whole file is out of the build.
std::optional<std::string> inner_false_cfg(const TokenStream& file, const CfgSet& set);

// Items and statements whose `cfg` is decided false go, decided `cfg`s go;
// an undecided `cfg` stays with its item.
TokenStream filter_cfg(const TokenStream& stream, const CfgSet& set);

}  // namespace vireo::expand
