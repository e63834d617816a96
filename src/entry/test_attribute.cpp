/*
 * Decides whether an attribute already marks a function as a test. A lone identifier is settled by
 * its text; a longer path is compared, segment by segment, with the prelude patterns in the table.
 */
#include "src/entry/test_attribute.hpp"
#include "host/base/str.hpp"

namespace vireo::entry {
namespace {

constexpr size_t candidate_words = 4;
using Candidate = Str[candidate_words];

// "*" stands for any identifier: the prelude's edition segment.
constexpr Candidate prelude_tests[] = {
    {"core", "prelude", "*", "test"},
    {"std", "prelude", "*", "test"},
};

// Reads candidate_words segments without a bounds check, so the caller must have checked the
// path's length first. With `std::prelude::v1::test`, "*" accepts `v1` and the other three words
// must be equal; generic arguments on a segment refuse the path.
bool matches(const Path& path, const Candidate& words) {
  for (size_t i = 0; i < candidate_words; ++i) {
    const PathSegment& segment = path.segments[i];
    if (!segment.arguments.empty()) return false;
    if (words[i] != "*" && segment.ident.text != words[i]) return false;
  }
  return true;
}

}  // namespace

// `#[unsafe(test)]` marks nothing: there is no unsafe test marker.
bool is_test_attribute(const Attribute& attr) {
  if (attr.unsafe_token || attr.meta.kind != MetaKind::Path) return false;
  const Path& path = attr.meta.path;
  const TokenTree* ident = path.single_ident();
  if (ident != nullptr) return ident->text == "test";
  // The 4 must stay equal to candidate_words, which `matches` relies on.
  if (path.segments.size() != 4 || !path.qself.empty()) return false;
  for (const Candidate& words : prelude_tests) {
    if (matches(path, words)) return true;
  }
  return false;
}

}  // namespace vireo::entry
