// Running another program (rustfmt, cargo) with text on its standard input
// and its standard output captured; its standard error is ours.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vireo::expand {

struct ProcessOutput {
  int status = 0;  // the exit status; -1 when it did not exit normally
  std::string out;
};

// Runs `argv[0]`, looked up on PATH when it holds no `/` (on Windows, no
// `/`, `\` or `:`, and as `NAME.exe` as well); nothing when it cannot be
// started.
std::optional<ProcessOutput> run_program(const std::vector<std::string>& argv,
                                         const std::string& input);

}  // namespace vireo::expand
