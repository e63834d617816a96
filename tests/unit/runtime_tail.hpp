// What every entry emits at the end of the function's body, as to_text
// prints it: the block that builds the runtime and blocks on the body,
// under its cfg, then the fallback that compiles only beside another error.
// The one place the tests write it out.
#pragma once

#include <string>

namespace vireo::entry::testing {

// `return <chain> . enable_all () . <build> ...`: `chain` is the builder up
// to `enable_all`, its options included; `build` the call that builds.
inline std::string runtime_expression(const std::string& chain,
                                      const std::string& build = "build ()") {
  return "return " + chain + " . enable_all () . " + build +
         " . expect (\"Failed building the Runtime\") . block_on (body) ;";
}

// The block with its cfg and lints, and the fallback; `checks` is what the
// cfgs read inside `all (...)`: nothing, or `vireo_unstable`.
inline std::string runtime_tail(const std::string& chain, const std::string& build = "build ()",
                                const std::string& checks = "") {
  return "# [cfg (all (" + checks +
         "))] # [allow (clippy :: expect_used , clippy :: diverging_sub_expression , clippy :: "
         "needless_return , clippy :: unwrap_in_result)] { " +
         runtime_expression(chain, build) + " } # [cfg (not (all (" + checks +
         ")))] { panic ! (\"fell through checks\") }";
}

}  // namespace vireo::entry::testing
