// The one hole syntax of every message table: `{name}` in a text, replaced
// by the value given for `name`.
#pragma once

#include <initializer_list>

#include "host/base/str.hpp"
#include "host/base/string.hpp"

namespace vireo {

struct Hole {
  Str name;
  Str value;
};

// `text` with each `{name}` of `holes` replaced by its value; other braces
// stay as they are.
String fill_holes(Str text, std::initializer_list<Hole> holes);

}  // namespace vireo
