/*
 * Answers character class questions for the lexer, by direct comparison for ASCII identifier
 * characters and whitespace, and by range tables for the other identifier characters.
 */
#include "host/text/unicode.hpp"

#include "host/base/search.hpp"

namespace vireo::lexing {
namespace {

struct Range {
  char32_t lo, hi;
};

constexpr Range xid_start_table[] = {
#define VIREO_XID_START(lo, hi) {lo, hi},
#include "host/text/unicode_tables.def"
#undef VIREO_XID_START
};

constexpr Range xid_continue_table[] = {
#define VIREO_XID_CONTINUE(lo, hi) {lo, hi},
#include "host/text/unicode_tables.def"
#undef VIREO_XID_CONTINUE
};

// The ranges must be sorted and disjoint: the search finds the first one starting after `c`,
// leaving its predecessor as the sole candidate. With {10, 20} and {30, 40}, 25 is refused as 25 >
// 20.
template <size_t N>
bool in_table(const Range (&table)[N], char32_t c) {
  const Range* it =
      upper_bound(table, table + N, c, [](char32_t v, const Range& r) { return v < r.lo; });
  return it != table && c <= it[-1].hi;
}

bool is_ascii_alpha(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

bool is_xid_start(char32_t c) {
  if (c < 0x80) return is_ascii_alpha(c);
  return in_table(xid_start_table, c);
}

bool is_xid_continue(char32_t c) {
  // `_` counts here but not in is_xid_start, so is_ident_start adds it itself.
  if (c < 0x80) return is_ascii_alpha(c) || (c >= '0' && c <= '9') || c == '_';
  return in_table(xid_continue_table, c);
}

bool is_whitespace(char32_t c) {
  switch (c) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case 0x85:
    case 0x200e:
    case 0x200f:
    case 0x2028:
    case 0x2029:
      return true;
    default:
      return false;
  }
}

}  // namespace vireo::lexing
