// The one file vireo-expand reads: loaded with a size limit and checked to
// be text before anything lexes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vireo::expand {

// Larger files are refused unread past this, so a stray 50 MB log costs
// one bounded read.
inline constexpr size_t max_source_bytes = 32u << 20;

struct SourceFile {
  std::string name;  // as given, or "<stdin>"
  std::string text;
  // Where each line starts, counted on the first line_column(file, ...): a
  // large file with many sites must not be rescanned for each.
  mutable std::vector<uint32_t> line_starts = {};
};

// Where a byte of the text stands: 1-based line and column in characters.
struct LineColumn {
  uint32_t line = 1;
  uint32_t column = 1;
};

// Why the file cannot be expanded; `has_position` when `at` means something.
struct SourceError {
  std::string name;
  std::string message;
  bool has_position = false;
  LineColumn at;
  size_t offset = 0;  // the byte at `at`
};

std::variant<SourceFile, SourceError> read_source(const std::string& path);

// Binary (ill-formed UTF-8): an error with the position of the first bad
// byte. A NUL is text, as the compiler reads it in strings and comments.
std::variant<SourceFile, SourceError> check_text(SourceFile file);

LineColumn line_column(std::string_view text, size_t offset);
LineColumn line_column(const SourceFile& file, size_t offset);

// How the file ends its lines: "\r\n" when its first line ends so, else "\n".
std::string_view line_end_of(const SourceFile& file);

// The line holding byte `offset`, without its line break.
std::string_view line_at(std::string_view text, size_t offset);

}  // namespace vireo::expand
