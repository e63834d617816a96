// Decompose fully, order the combining marks, compose again: the standard
// algorithm over the generated tables, with Hangul syllables worked out.
#include "standalone/lex/nfc.hpp"

#include <cstdint>
#include <utility>

#include "host/base/search.hpp"
#include "host/base/utf8.hpp"
#include "host/base/vec.hpp"
#include "host/text/unicode.hpp"

namespace vireo::lexing {
namespace {

struct ClassRange {
  char32_t lo, hi;
  uint8_t ccc;
};
struct Decomposition {
  char32_t c, a, b;
};
struct Composition {
  char32_t a, b, c;
};

constexpr ClassRange class_table[] = {
#define VIREO_COMBINING_CLASS(lo, hi, ccc) {lo, hi, ccc},
#include "standalone/lex/nfc_tables.def"
#undef VIREO_COMBINING_CLASS
};

constexpr Decomposition decomposition_table[] = {
#define VIREO_DECOMPOSITION(c, a, b) {c, a, b},
#include "standalone/lex/nfc_tables.def"
#undef VIREO_DECOMPOSITION
};

constexpr Composition composition_table[] = {
#define VIREO_COMPOSITION(a, b, c) {a, b, c},
#include "standalone/lex/nfc_tables.def"
#undef VIREO_COMPOSITION
};

// Hangul syllables: L V T jamo arithmetic.
constexpr char32_t s_base = 0xac00, l_base = 0x1100, v_base = 0x1161, t_base = 0x11a7;
constexpr char32_t l_count = 19, v_count = 21, t_count = 28, n_count = v_count * t_count;
constexpr char32_t s_count = l_count * n_count;

uint8_t combining_class(char32_t c) {
  if (c < 0x300) return 0;
  const ClassRange* it = upper_bound(class_table, end_of(class_table), c,
                                     [](char32_t v, const ClassRange& r) { return v < r.lo; });
  if (it == class_table || c > it[-1].hi) return 0;
  return it[-1].ccc;
}

void decompose(char32_t c, Vec<char32_t>& out) {
  if (c - s_base < s_count) {
    char32_t s = c - s_base;
    out.push_back(l_base + s / n_count);
    out.push_back(v_base + (s % n_count) / t_count);
    if (s % t_count != 0) out.push_back(t_base + s % t_count);
    return;
  }
  const Decomposition* it = lower_bound(decomposition_table, end_of(decomposition_table), c,
                                        [](const Decomposition& d, char32_t v) { return d.c < v; });
  if (it == end_of(decomposition_table) || it->c != c) {
    out.push_back(c);
    return;
  }
  decompose(it->a, out);  // at most a few levels deep
  if (it->b != 0) out.push_back(it->b);
}

// The primary composite of `a` and `b`, or 0.
char32_t compose(char32_t a, char32_t b) {
  if (a - l_base < l_count && b - v_base < v_count) {
    return s_base + ((a - l_base) * v_count + (b - v_base)) * t_count;
  }
  if (a - s_base < s_count && (a - s_base) % t_count == 0 && b - t_base - 1 < t_count - 1) {
    return a + (b - t_base);
  }
  const Composition* it =
      lower_bound(composition_table, end_of(composition_table), Composition{a, b, 0},
                  [](const Composition& x, const Composition& v) {
                    return x.a < v.a || (x.a == v.a && x.b < v.b);
                  });
  return it != end_of(composition_table) && it->a == a && it->b == b ? it->c : 0;
}

// Marks between starters sorted by class, stably. An insertion sort: the
// runs are a few marks long, and it needs no buffer.
void reorder(Vec<char32_t>& chars) {
  for (size_t i = 1; i < chars.size(); ++i) {
    uint8_t ccc = combining_class(chars[i]);
    if (ccc == 0) continue;
    for (size_t j = i; j > 0 && combining_class(chars[j - 1]) > ccc; --j) {
      std::swap(chars[j - 1], chars[j]);
    }
  }
}

// A character composes with the last starter unless a mark of the same or a
// higher class stands between them; `last_class` 0 means none stands there
// (any other starter would have become the last one).
void recompose(Vec<char32_t>& chars) {
  if (chars.empty()) return;
  size_t starter = combining_class(chars[0]) == 0 ? 0 : SIZE_MAX;
  size_t kept = 1;
  int last_class = starter == 0 ? 0 : 256;
  for (size_t i = 1; i < chars.size(); ++i) {
    char32_t c = chars[i];
    int ccc = combining_class(c);
    if (starter != SIZE_MAX && (last_class == 0 || last_class < ccc)) {
      if (char32_t composite = compose(chars[starter], c)) {
        chars[starter] = composite;
        continue;
      }
    }
    if (ccc == 0) starter = kept;
    last_class = ccc;
    chars[kept++] = c;
  }
  chars.resize(kept);
}

}  // namespace

String to_nfc(Str text) {
  Vec<char32_t> chars;
  chars.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    Decoded d = decode_utf8(text, i);
    decompose(d.ch, chars);
    i += d.len;
  }
  reorder(chars);
  recompose(chars);
  String out;
  out.reserve(text.size());
  for (char32_t c : chars) append_utf8(out, c);
  return out;
}

}  // namespace vireo::lexing
