#include "tools/expand/diagnostic.hpp"

#include <algorithm>
#include <vector>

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

// A line that rustc leaves out of a long span's middle: blank, a comment,
// or delimiters alone.
bool says_nothing(std::string_view line) {
  size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return true;
  line.remove_prefix(first);
  if (line.substr(0, 2) == "//") return true;
  return line.find_first_not_of("{}()[]; \t") == std::string_view::npos;
}

// A span over lines `first` to `last` (1-based), from character column
// `from` of the first to `to` (its last character) of the last, drawn as
// rustc draws it: a bar down the left from `/` (or from an underline to
// where it starts, when code comes before it on its line) to an underline
// ending under the last character, the middle of a long span left out.
std::string multiline_snippet(const SourceFile& file, uint32_t first, uint32_t last, size_t from,
                              bool starts_line, size_t to) {
  auto line = [&](uint32_t n) {
    return n - 1 < file.line_starts.size() ? line_at(file.text, file.line_starts[n - 1])
                                           : std::string_view();
  };
  std::vector<uint32_t> shown{first};
  uint32_t middle = std::min(first + 4, last);
  uint32_t until = first;
  for (uint32_t n = middle; n-- > first + 1;) {
    if (!says_nothing(line(n))) {
      until = n;
      break;
    }
  }
  for (uint32_t n = first + 1; n <= until; ++n) shown.push_back(n);
  if (middle < last - 1 && !says_nothing(line(last - 1))) shown.push_back(last - 1);
  shown.push_back(last);
  size_t width = std::to_string(last).size();
  std::string gutter(width, ' ');
  auto numbered = [&](uint32_t n) {
    std::string number = std::to_string(n);
    return std::string(width - number.size(), ' ') + number + " | ";
  };
  std::string out = gutter + " |\n";
  if (starts_line) {
    out += numbered(first) + "/ " + std::string(line(first)) + "\n";
  } else {
    out += numbered(first) + "  " + std::string(line(first)) + "\n";
    out += gutter + " |  " + std::string(from + 1, '_') + "^\n";
  }
  for (size_t k = 1; k < shown.size(); ++k) {
    uint32_t n = shown[k];
    uint32_t previous = shown[k - 1];
    if (n - previous == 2) out += numbered(n - 1) + "| " + std::string(line(n - 1)) + "\n";
    if (n - previous > 2) out += "..." + std::string(width, ' ') + "|\n";
    out += numbered(n) + "| " + std::string(line(n)) + "\n";
  }
  return out + gutter + " | |" + std::string(to + 1, '_') + "^\n";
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
  size_t end = std::min<size_t>(d.range.end, text.size());
  LineColumn last = end > begin ? line_column(file, end - 1) : at;
  if (last.line > at.line) {
    bool starts_line = line.find_first_not_of(" \t") >= from;
    size_t gutter = std::to_string(last.line).size();
    return header(severity, d.message, file.name, at, gutter) +
           multiline_snippet(file, at.line, last.line, at.column - 1, starts_line,
                             last.column - 1) +
           "\n";
  }
  size_t to = std::clamp<size_t>(end, begin, line_begin + line.size()) - line_begin;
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
