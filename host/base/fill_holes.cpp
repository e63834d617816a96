/*
 * Fills a text in one pass from left to right, so a `{name}` inside an inserted value is copied as
 * it is and not filled in turn.
 */
#include "host/base/fill_holes.hpp"

#include "host/base/utf8.hpp"

namespace vireo {
namespace {

// `value`, or its first `hole_limit` characters and the mark: the cut
// falls where a character starts.
void append_bounded(String& out, Str value) {
  size_t chars = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    if (is_continuation(static_cast<unsigned char>(value[i]))) continue;
    // Tested only where a further character starts, so a value of exactly `hole_limit` characters
    // goes in whole, without the mark.
    if (chars == hole_limit) {
      out += value.substr(0, i);
      out += hole_cut;
      return;
    }
    ++chars;
  }
  out += value;
}

}  // namespace

String fill_holes(Str text, std::initializer_list<Hole> holes) {
  String out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    bool filled = false;
    if (text[i] == '{') {
      for (const auto& [name, value] : holes) {
        // The strict bound keeps the closing brace's index inside `text`: for `{a}` alone, 0 + 1 +
        // 1 = 2 < 3.
        if (i + 1 + name.size() < text.size() && text.substr(i + 1, name.size()) == name &&
            text[i + 1 + name.size()] == '}') {
          append_bounded(out, value);
          i += name.size() + 2;
          filled = true;
          break;
        }
      }
    }
    if (!filled) out += text[i++];
  }
  return out;
}

}  // namespace vireo
