/*
 * Turns an error into text for the terminal: severity, message and place, then the source line
 * with carets under it. Both render functions cut the offset down to the text, find the line that
 * holds it and hand snippet positions relative to that line. Those positions count bytes, while
 * the padding and carets count characters. Without a known position the output stops after the
 * file name.
 */
#include "tools/expand/diagnostic.hpp"

#include <algorithm>

#include "host/base/utf8.hpp"

namespace vireo::expand {
namespace {

size_t chars(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return !is_continuation(static_cast<unsigned char>(c));
  }));
}

// The source line and the carets under bytes [begin, end) of it, in a
// gutter as wide as the line number.
std::string snippet(std::string_view line, uint32_t number, size_t begin, size_t end) {
  std::string n = std::to_string(number);
  std::string gutter(n.size(), ' ');
  std::string under;
  for (size_t i = 0; i < begin; ++i) {
    if (is_continuation(static_cast<unsigned char>(line[i]))) continue;
    // A tab stays a tab, so the carets line up with the source line at whatever tab width the
    // terminal uses.
    under += line[i] == '\t' ? '\t' : ' ';
  }
  // An empty range still gets one caret. A range over `é`, two bytes in UTF-8, also gets one,
  // since chars skips the continuation byte.
  under.append(std::max<size_t>(1, chars(line.substr(begin, end - begin))), '^');
  return gutter + " |\n" + n + " | " + std::string(line) + "\n" + gutter + " | " + under + "\n";
}

std::string header(std::string_view severity, const std::string& message, const std::string& name,
                   LineColumn at, size_t gutter) {
  return std::string(severity) + ": " + message + "\n" + std::string(gutter, ' ') + "--> " + name +
         ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + "\n";
}

}  // namespace

std::string render(const SourceFile& file, const Diagnostic& d) {
  std::string_view severity = d.warning ? "warning" : "error";
  if (!d.range.known)
    return std::string(severity) + ": " + d.message + "\n --> " + file.name + "\n\n";
  std::string_view text = file.text;
  size_t begin = std::min<size_t>(d.range.begin, text.size());
  LineColumn at = line_column(file, begin);
  std::string_view line = line_at(text, begin);
  size_t line_begin = static_cast<size_t>(line.data() - text.data());
  size_t from = begin - line_begin;
  // Cuts a range of several lines at the end of its first: for a line at bytes [100, 120) and a
  // range [110, 150), from is 10 and to is 20.
  size_t to = std::clamp<size_t>(d.range.end, begin, line_begin + line.size()) - line_begin;
  size_t gutter = std::to_string(at.line).size();
  return header(severity, d.message, file.name, at, gutter) + snippet(line, at.line, from, to) +
         "\n";
}

std::string render(const SourceError& e, std::string_view text) {
  if (!e.has_position) return "error: " + e.message + "\n --> " + e.name + "\n\n";
  size_t gutter = std::to_string(e.at.line).size();
  std::string out = header("error", e.message, e.name, e.at, gutter);
  if (text.empty()) return out + "\n";
  size_t offset = std::min(e.offset, text.size());
  std::string_view line = line_at(text, offset);
  size_t from = offset - static_cast<size_t>(line.data() - text.data());
  from = std::min(from, line.size());
  size_t to = from;
  if (to < line.size()) {
    // Steps over a whole UTF-8 character. At the end of the line this is skipped, and snippet
    // draws its single caret there.
    do ++to;
    while (to < line.size() && is_continuation(static_cast<unsigned char>(line[to])));
  }
  return out + snippet(line, e.at.line, from, to) + "\n";
}

}  // namespace vireo::expand
