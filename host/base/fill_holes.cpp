/*
 * Copies a text in one pass, so braces inside a value it puts in are never taken for holes.
 */
#include "host/base/fill_holes.hpp"

namespace vireo {

String fill_holes(Str text, std::initializer_list<Hole> holes) {
  String out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    bool filled = false;
    if (text[i] == '{') {
      for (const auto& [name, value] : holes) {
        // The strict bound leaves a byte for the closing brace.
        if (i + 1 + name.size() < text.size() && text.substr(i + 1, name.size()) == name &&
            text[i + 1 + name.size()] == '}') {
          out += value;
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
