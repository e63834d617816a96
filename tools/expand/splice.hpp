// The file as written, with expansion sites replaced by printed code.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/tokens/token.hpp"
#include "tools/expand/expander.hpp"
#include "tools/expand/source_file.hpp"

namespace vireo::expand {

// One site of the file and what became of it.
struct Expansion {
  std::string label;
  std::string function;
  Range range;  // the site's bytes in the file
  // The expansion as printed (code or a token listing), its trees gone:
  // nothing when it failed.
  std::optional<std::string> code;
  std::vector<Diagnostic> diagnostics;
  bool item = false;  // an attribute's: items, which rustfmt can format alone
  // The item's `#[cfg(...)]` that leaves it out of the build, as written:
  // then it is not expanded, and its code is empty.
  std::string outside = {};
};

// The file with each site replaced by `code[i]`, the code of
// `expansions[i]` as shown. Failed sites stay as written. Each line after the first
// is indented as the site's own line is.
std::string splice(const SourceFile& file, const std::vector<Expansion>& expansions,
                   const std::vector<std::string>& code);

// `code` with the file's line ends: CRLF for every LF when the file's first
// line ends with CRLF, so that a Windows file stays one throughout.
std::string with_line_ends_of(const SourceFile& file, std::string code);

// The whitespace that begins the line holding byte `offset`.
std::string_view indentation_at(std::string_view text, size_t offset);

// `code` with `prefix` before every line but the first.
std::string indent_lines(const std::string& code, std::string_view prefix);

}  // namespace vireo::expand
