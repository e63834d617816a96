#include "src/entry/lower_case.hpp"

#include <cstdint>

#include "host/base/search.hpp"
#include "host/base/utf8.hpp"

namespace vireo::entry {
namespace {

// Every stride-th character from first to last maps by adding offset: with stride 2, a run from
// 0x100 covers 0x102 but not 0x101.
struct LowerRun {
  char32_t first;
  char32_t last;
  int32_t offset;
  uint32_t stride;
};

constexpr LowerRun lower_runs[] = {
#define VIREO_LOWER_RUN(first, last, offset, stride) {first, last, offset, stride},
#include "src/entry/lower_case_table.def"
#undef VIREO_LOWER_RUN
};

constexpr char32_t capital_sigma = 0x3A3;
constexpr char32_t final_sigma = 0x3C2;
constexpr char32_t capital_i_dot = 0x130;
constexpr char32_t combining_dot = 0x307;

// The one-character mapping of `c`, or `c` itself.
char32_t lower_one(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  // Finds the last run starting at or before c, which needs the runs sorted by first.
  const LowerRun* run = upper_bound(lower_runs, end_of(lower_runs), c,
                                    [](char32_t x, const LowerRun& r) { return x < r.first; });
  if (run == lower_runs) return c;
  --run;
  if (c > run->last || (c - run->first) % run->stride != 0) return c;
  return static_cast<char32_t>(static_cast<int32_t>(c) + run->offset);
}

// Close enough to the cased letters for the final-sigma rule: letters with
// a case mapping, plus ASCII and Greek small letters.
bool is_cased(char32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  if (c >= 0x3AC && c <= 0x3CE) return true;
  return lower_one(c) != c;
}

}  // namespace

String to_lower(Str text) {
  String out;
  // Only a first guess: `İ` grows from two bytes to three.
  out.reserve(text.size());
  char32_t previous = 0;
  for (size_t pos = 0; pos < text.size();) {
    Decoded d = decode_utf8(text, pos);
    pos += d.len;
    if (d.ch == capital_i_dot) {
      append_utf8(out, U'i');
      append_utf8(out, combining_dot);
    } else if (d.ch == capital_sigma && is_cased(previous) &&
               (pos == text.size() || !is_cased(decode_utf8(text, pos).ch))) {
      // The second letter of `ΑΣ` lands here; a lone `Σ` sees previous as 0 and takes the ordinary
      // mapping.
      append_utf8(out, final_sigma);
    } else {
      append_utf8(out, lower_one(d.ch));
    }
    previous = d.ch;
  }
  return out;
}

}  // namespace vireo::entry
