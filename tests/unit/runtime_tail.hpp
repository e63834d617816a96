// What every entry emits at the end of the function's body, as to_text
// prints it: the block that builds the runtime and blocks on the body,
// under its cfg, then the fallback that compiles only beside another error.
// The one place the tests write it out is runtime_tail.txt, which the IDE
// cases (tests/ide/cases.py) read as well: its first line is the runtime
// expression, its second the tail around it, with `{hole}`s to fill.
#pragma once

#include <fstream>
#include <string>

namespace vireo::entry::testing {

// Line `n` (0 or 1) of runtime_tail.txt, or a text that names the missing
// file, so that every comparison with it fails and says why.
inline std::string runtime_tail_line(int n) {
  std::ifstream in(VIREO_RUNTIME_TAIL);
  std::string line;
  for (int i = 0; i <= n; ++i) {
    if (!std::getline(in, line))
      return "<no line " + std::to_string(n) + " in " VIREO_RUNTIME_TAIL ">";
  }
  return line;
}

// `text` with every `{hole}` replaced by `value`.
inline std::string filled(std::string text, const std::string& hole, const std::string& value) {
  const std::string marker = "{" + hole + "}";
  for (size_t at = text.find(marker); at != std::string::npos;
       at = text.find(marker, at + value.size())) {
    text.replace(at, marker.size(), value);
  }
  return text;
}

// `return <chain> . enable_all () . <build> ...`: `chain` is the builder up
// to `enable_all`, its options included; `build` the call that builds.
inline std::string runtime_expression(const std::string& chain,
                                      const std::string& build = "build ()") {
  return filled(filled(runtime_tail_line(0), "chain", chain), "build", build);
}

// The block with its cfg and lints, and the fallback; `checks` is what the
// cfgs read inside `all (...)`: nothing, or `vireo_unstable`.
inline std::string runtime_tail(const std::string& chain, const std::string& build = "build ()",
                                const std::string& checks = "") {
  return filled(filled(runtime_tail_line(1), "checks", checks), "expression",
                runtime_expression(chain, build));
}

}  // namespace vireo::entry::testing
