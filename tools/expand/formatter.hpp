// `--fmt`: the printed code through rustfmt, when there is one.
#pragma once

#include <optional>
#include <string>

namespace vireo::expand {

// rustfmt's output for `code`, or nothing when rustfmt is not on PATH or
// fails (`why` says which).
std::optional<std::string> rustfmt(const std::string& code, std::string& why);

}  // namespace vireo::expand
