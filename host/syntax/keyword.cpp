#include "host/syntax/keyword.hpp"

#include <algorithm>

namespace vireo {
namespace {

// A plain array of character pointers lands in read-only data; a std::array
// of string_views needs relocations and lands in writable data.
constexpr const char* keywords[] = {
#define VIREO_KEYWORD(word) #word,
#include "host/syntax/keyword.def"
#undef VIREO_KEYWORD
};

}  // namespace

bool is_keyword(std::string_view word) {
  return std::any_of(std::begin(keywords), std::end(keywords),
                     [word](const char* k) { return word == k; });
}

bool is_path_keyword(std::string_view word) {
  return word == "self" || word == "super" || word == "crate" || word == "Self";
}

bool is_path_segment(const TokenTree& t) {
  if (!t.is_ident() || t.text == "_") return false;
  return !is_keyword(t.text) || is_path_keyword(t.text);
}

}  // namespace vireo
