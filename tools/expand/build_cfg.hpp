// The cfg of a crate's default build, as far as it can be learnt: the
// package's enabled features, rustc's own for the host (`rustc --print cfg`:
// `unix`, `target_os = "linux"`, `debug_assertions`, ...), the `--cfg`s that
// RUSTFLAGS adds, and `test` in a test target.
#pragma once

#include <string_view>
#include <vector>

#include "tools/expand/cargo_metadata.hpp"
#include "tools/expand/cfg_filter.hpp"

namespace vireo::expand {

// Complete (every other name unset) when rustc answered and the package has
// no build script, which could set cfgs of its own; else only the features
// are decided in full.
CfgSet build_cfg(const CrateInfo& crate);

// The `--cfg`s of a flags value: RUSTFLAGS' words are split at whitespace,
// CARGO_ENCODED_RUSTFLAGS' at 0x1f (`encoded`).
std::vector<CfgSetting> rustflags_cfgs(std::string_view flags, bool encoded);

}  // namespace vireo::expand
