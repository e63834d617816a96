// The one hole syntax of every message table: `{name}` in a text, replaced
// by the value given for `name`.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "host/base/str.hpp"
#include "host/base/string.hpp"

namespace vireo {

struct Hole {
  Str name;
  Str value;
};

// The most characters of one value that a message quotes. Values are the
// user's keys, flavours and paths, and the fixed names of the tables, all
// far shorter; a longer one is cut here, so that an error costs what the
// value costs and no more. Above every fixed value of the tables.
constexpr size_t hole_limit = 200;

// The mark after a value cut to `hole_limit` characters: "…" in UTF-8,
// spelt in bytes so that no compiler's source charset changes it.
constexpr Str hole_cut = "\xE2\x80\xA6";

// `text` with each `{name}` of `holes` replaced by its value, cut after
// `hole_limit` characters and marked by `hole_cut`; other braces stay as
// they are.
String fill_holes(Str text, std::initializer_list<Hole> holes);

}  // namespace vireo
