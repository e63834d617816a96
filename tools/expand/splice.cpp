/*
 * Builds the output text by copying the source between sites and putting each site's code in its
 * place, indented to match the line the site begins on. Line ends are a separate step that splice
 * does not call.
 */
#include "tools/expand/splice.hpp"

namespace vireo::expand {

std::string_view indentation_at(std::string_view text, size_t offset) {
  std::string_view line = line_at(text, offset);
  size_t end = line.find_first_not_of(" \t");
  return line.substr(0, end == std::string_view::npos ? line.size() : end);
}

std::string with_line_ends_of(const SourceFile& file, std::string code) {
  if (line_end_of(file) == "\n") return code;
  std::string out;
  out.reserve(code.size() + code.size() / 16);
  for (size_t i = 0; i < code.size(); ++i) {
    // A line feed that already follows a carriage return is left alone, so CRLF in the code is not
    // doubled.
    if (code[i] == '\n' && (i == 0 || code[i - 1] != '\r')) out += '\r';
    out += code[i];
  }
  return out;
}

std::string indent_lines(const std::string& code, std::string_view prefix) {
  std::string out;
  out.reserve(code.size());
  for (char c : code) {
    out += c;
    if (c == '\n') out += prefix;
  }
  return out;
}

std::string splice(const SourceFile& file, const std::vector<Expansion>& expansions,
                   const std::vector<std::string>& code) {
  std::string_view text = file.text;
  std::string out;
  out.reserve(text.size() + text.size() / 8);  // growing a large file's copy would double it
  size_t written = 0;
  for (size_t i = 0; i < expansions.size(); ++i) {
    const Expansion& e = expansions[i];
    // Sites are expected in file order, with `code` as long as `expansions`: after a site ending
    // at byte 40, one beginning at 30 is skipped.
    if (!e.code || !e.range.known || e.range.begin < written) continue;
    out.append(text.substr(written, e.range.begin - written));
    out += indent_lines(code[i], indentation_at(text, e.range.begin));
    written = e.range.end;
  }
  out.append(text.substr(written));
  return out;
}

}  // namespace vireo::expand
