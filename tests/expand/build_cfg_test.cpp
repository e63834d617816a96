// The cfgs that RUSTFLAGS adds to a crate's build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/expand/build_cfg.hpp"

namespace vireo::expand {
namespace {

std::vector<std::string> names(const std::vector<CfgSetting>& cfgs) {
  std::vector<std::string> out;
  for (const CfgSetting& c : cfgs) out.push_back(c.name + (c.value ? "=" + *c.value : ""));
  return out;
}

TEST(BuildCfg, ReadsTheCfgsOfRustflags) {
  EXPECT_EQ(
      names(rustflags_cfgs("-C opt-level=2 --cfg vireo_unstable  --cfg=k=\"v\" --cfg", false)),
      (std::vector<std::string>{"vireo_unstable", "k=v"}));
  // The encoded form splits at 0x1f only: a value may hold a space.
  EXPECT_EQ(names(rustflags_cfgs("--cfg\x1fk=\"a b\"\x1f--cfg\x1f"
                                 "c",
                                 true)),
            (std::vector<std::string>{"k=a b", "c"}));
  EXPECT_TRUE(rustflags_cfgs("--cfg k=v", false).empty());  // unquoted: rustc refuses it too
}

}  // namespace
}  // namespace vireo::expand
