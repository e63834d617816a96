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

constexpr size_t keyword_count = sizeof(keywords) / keyword_width;

constexpr bool in_byte_order() {
  for (size_t k = 1; k < keyword_count; ++k) {
    size_t i = 0;
    while (i + 1 < keyword_width && keywords[k - 1][i] == keywords[k][i]) ++i;
    if (keywords[k - 1][i] >= keywords[k][i]) return false;
  }
  return true;
}
static_assert(in_byte_order(), "keyword.def must list its words in byte order");

}  // namespace

// Every identifier the readers meet passes here: the rows of its first
// letter are found by halving, then compared, the length before the bytes,
// a few bytes each, so no call to compare them.
bool is_keyword(Str word) {
  size_t n = word.size();
  if (n == 0 || n >= keyword_width) return false;
  size_t lo = 0;
  size_t hi = keyword_count;
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (keywords[mid][0] < word[0]) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  for (; lo < keyword_count && keywords[lo][0] == word[0]; ++lo) {
    const char* k = keywords[lo];
    if (k[n] != '\0') continue;
    size_t i = 1;
    while (i < n && k[i] == word[i]) ++i;
    if (i == n) return true;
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
