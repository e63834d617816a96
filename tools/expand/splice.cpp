#include "tools/expand/splice.hpp"

#include "tools/expand/printer.hpp"

namespace vireo::expand {
namespace {

// The whitespace that begins the line holding byte `offset`.
std::string_view indentation_at(std::string_view text, size_t offset) {
  std::string_view line = line_at(text, offset);
  size_t end = line.find_first_not_of(" \t");
  return line.substr(0, end == std::string_view::npos ? line.size() : end);
}

}  // namespace

std::string indent_lines(const std::string& code, std::string_view prefix) {
  std::string out;
  out.reserve(code.size());
  for (char c : code) {
    out += c;
    if (c == '\n') out += prefix;
  }
  return out;
}

std::string splice(const SourceFile& file, const std::vector<Expansion>& expansions) {
  std::string_view text = file.text;
  std::string out;
  out.reserve(text.size() + text.size() / 8);  // growing a large file's copy would double it
  size_t written = 0;
  for (const Expansion& e : expansions) {
    if (!e.tokens || !e.range.known || e.range.begin < written) continue;
    out.append(text.substr(written, e.range.begin - written));
    out += indent_lines(print_code(*e.tokens), indentation_at(text, e.range.begin));
    written = e.range.end;
  }
  out.append(text.substr(written));
  return out;
}

}  // namespace vireo::expand
