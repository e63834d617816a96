#include "host/syntax/keyword.hpp"

#include <algorithm>
#include <array>

namespace vireo {
namespace {

constexpr std::array keywords = {
#define VIREO_KEYWORD(word) std::string_view(#word),
#include "host/syntax/keyword.def"
#undef VIREO_KEYWORD
};

}  // namespace

bool is_keyword(std::string_view word) {
  return std::find(keywords.begin(), keywords.end(), word) != keywords.end();
}

bool is_path_keyword(std::string_view word) {
  return word == "self" || word == "super" || word == "crate" || word == "Self";
}

bool is_path_segment(const TokenTree& t) {
  if (!t.is_ident() || t.text == "_") return false;
  return !is_keyword(t.text) || is_path_keyword(t.text);
}

}  // namespace vireo
