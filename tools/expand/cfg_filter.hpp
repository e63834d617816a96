// Keeps what a build with the given cfgs would compile: an item or
// statement under a false `#[cfg(...)]` goes, the `cfg` attributes of what
// stays go too.
#pragma once

#include <optional>
#include <vector>

#include "host/syntax/meta.hpp"
#include "host/token.hpp"
#include "tools/expand/options.hpp"

namespace vireo::expand {

// Whether a predicate (`all(a, not(b))`, `name`, `name = "v"`) holds;
// nothing when it does not read as one.
std::optional<bool> cfg_holds(const Meta& predicate, const std::vector<CfgSetting>& set,
                              uint32_t depth = 0);

TokenStream filter_cfg(const TokenStream& stream, const std::vector<CfgSetting>& set);

}  // namespace vireo::expand
