/*
 * Turns a path into text that is known to be valid UTF-8, or into an error with a position where
 * one applies. Reading comes first, then the size limit, then the encoding check, and the first
 * failure ends it. The rest maps byte offsets to lines and columns, by scanning a bare view or
 * through line starts kept in the file.
 */
#include "tools/expand/source_file.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "host/base/utf8.hpp"

namespace vireo::expand {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const {
    // `-` borrows the process's stdin, so only a handle that fopen returned is closed; unique_ptr
    // skips the deleter for null.
    if (f != stdin) std::fclose(f);
  }
};

// Reads at most max_source_bytes + 1 bytes: one more than allowed is enough
// to know the file is too large. Gives the problem, if any.
std::optional<std::string> read_bounded(std::FILE* f, std::string& text) {
  char buffer[1 << 16];
  while (text.size() <= max_source_bytes) {
    // The loop condition keeps this at least 1: with exactly max_source_bytes read, one more byte
    // is asked for, and getting it ends the loop.
    size_t want = std::min(sizeof buffer, max_source_bytes + 1 - text.size());
    size_t got = std::fread(buffer, 1, want, f);
    text.append(buffer, got);
    if (got < want) break;
  }
  if (std::ferror(f)) return "cannot read the file";
  return std::nullopt;
}

}  // namespace

std::variant<SourceFile, SourceError> read_source(const std::string& path) {
  std::string name = path == "-" ? "<stdin>" : path;
  std::unique_ptr<std::FILE, FileCloser> f(path == "-" ? stdin : std::fopen(path.c_str(), "rb"));
  if (!f) return SourceError{name, "cannot open the file", false, {}};
  std::string text;
  if (auto problem = read_bounded(f.get(), text)) return SourceError{name, *problem, false, {}};
  if (text.size() > max_source_bytes) {  // the position is where the limit falls
    return SourceError{name, "file is larger than the limit of 32 MiB (33554432 bytes)", true,
                       line_column(text, max_source_bytes), max_source_bytes};
  }
  return check_text(SourceFile{name, std::move(text)});
}

std::variant<SourceFile, SourceError> check_text(SourceFile file) {
  std::string_view text = file.text;
  size_t bad = first_invalid_utf8(text);
  if (bad != text.size()) {
    return SourceError{file.name, "file is binary: it is not valid UTF-8", true,
                       line_column(text, bad), bad};
  }
  return file;
}

LineColumn line_column(std::string_view text, size_t offset) {
  LineColumn at;
  size_t start = 0;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++at.line;
      start = i + 1;
    }
  }
  // For "a\nbc" and offset 3, the line is 2 and `start` is 2, so one counted byte gives column 2.
  for (size_t i = start; i < offset && i < text.size(); ++i) {
    if (!is_continuation(static_cast<unsigned char>(text[i]))) ++at.column;
  }
  return at;
}

LineColumn line_column(const SourceFile& file, size_t offset) {
  std::string_view text = file.text;
  std::vector<uint32_t>& starts = file.line_starts;
  // Zero goes in first, so an empty vector means not yet built; `text` must not change afterwards,
  // or the starts go stale.
  if (starts.empty()) {
    starts.push_back(0);
    for (size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', i + 1)) {
      starts.push_back(static_cast<uint32_t>(i + 1));
    }
  }
  offset = std::min(offset, text.size());
  auto line = std::upper_bound(starts.begin(), starts.end(), offset);
  LineColumn at;
  at.line = static_cast<uint32_t>(line - starts.begin());
  for (size_t i = *std::prev(line); i < offset; ++i) {
    if (!is_continuation(static_cast<unsigned char>(text[i]))) ++at.column;
  }
  return at;
}

std::string_view line_end_of(const SourceFile& file) {
  size_t first = file.text.find('\n');
  return first != std::string::npos && first > 0 && file.text[first - 1] == '\r' ? "\r\n" : "\n";
}

std::string_view line_at(std::string_view text, size_t offset) {
  size_t begin = 0;
  if (offset > 0) {
    // Searching from the byte before keeps an offset that is on a newline in the line it ends.
    size_t newline = text.rfind('\n', offset - 1);
    if (newline != std::string_view::npos) begin = newline + 1;
  }
  size_t end = text.find('\n', offset);
  if (end == std::string_view::npos) end = text.size();
  std::string_view line = text.substr(begin, end - begin);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace vireo::expand
