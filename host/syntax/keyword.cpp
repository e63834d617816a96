#include "host/syntax/keyword.hpp"

#include <cstddef>

namespace vireo {
namespace {

// Fixed-width rows: no pointers, so no relocations, and the table stays in
// read-only data; the width is the longest keyword and its terminator.
constexpr size_t keyword_width = 9;
constexpr char keywords[][keyword_width] = {
#define VIREO_KEYWORD(word) #word,
#include "host/syntax/keyword.def"
#undef VIREO_KEYWORD
};

}  // namespace

// Every identifier the readers meet passes here: compare the first letter
// and the length before any bytes.
bool is_keyword(Str word) {
  if (word.empty() || word.size() >= keyword_width) return false;
  for (const char* k : keywords) {
    if (k[0] == word[0] && k[word.size()] == '\0' && Str(k, word.size()) == word) {
      return true;
    }
  }
  return false;
}

bool is_path_keyword(Str word) {
  return word == "self" || word == "super" || word == "crate" || word == "Self";
}

bool is_path_segment(const TokenTree& t) {
  if (!t.is_ident() || t.text == "_") return false;
  return !is_keyword(t.text) || is_path_keyword(t.text);
}

}  // namespace vireo
