/*
 * Finds the names bound by use and extern crate items by matching raw tokens as the file is
 * walked. When the walk's step meets such an item it takes the item whole, so the walk does not
 * enter a use item's braces; UseReader recurses through them instead, carrying the path read so
 * far as a prefix. Both kinds of item append to one vector, which keeps the bindings in file
 * order.
 */
#include "tools/expand/use_bindings.hpp"

#include <optional>
#include <utility>

#include "tools/expand/walk.hpp"

namespace vireo::expand {
namespace {

// Trees nest in braces; a file nesting them deeper is not worth reading.
constexpr int max_use_depth = 32;

// A path separator is two colon tokens, the first joint to the second. The end bound keeps the
// test inside the current item of a brace list.
bool is_path_sep(const TokenStream& ts, size_t i, size_t end) {
  return i + 1 < end && ts[i].is_punct(':') && ts[i].spacing == Spacing::Joint &&
         ts[i + 1].is_punct(':');
}

class UseReader {
 public:
  explicit UseReader(std::vector<UseBinding>& out) : out_(out) {}

  // path::{tree, ...} | path::* | path [as name]
  void tree(const TokenStream& ts, size_t i, size_t end, std::vector<std::string> prefix,
            int depth) {
    // The item itself has depth 0 and each brace adds one, so 32 nested lists are read and the
    // contents of a 33rd are dropped.
    if (depth > max_use_depth) return;
    if (is_path_sep(ts, i, end)) i += 2;
    while (i < end) {
      const TokenTree& t = ts[i];
      if (t.is_group(Delimiter::Brace)) return list(t.stream(), prefix, depth + 1);
      if (t.is_punct('*')) {
        if (!prefix.empty()) out_.push_back(UseBinding{{}, prefix});  // `use *;` binds nothing
        return;
      }
      if (!t.is_ident()) return;
      std::string name(t.text);
      if (is_path_sep(ts, i + 1, end)) {
        prefix.push_back(std::move(name));
        // Steps over the name and its two colons. For a::b::c the prefix grows to a, then a, b,
        // and c goes to leaf.
        i += 3;
        continue;
      }
      return leaf(ts, i + 1, end, std::move(prefix), std::move(name));
    }
  }

 private:
  // `name`, `name as other`, `self as other`; `as _` binds nothing.
  void leaf(const TokenStream& ts, size_t i, size_t end, std::vector<std::string> prefix,
            std::string name) {
    // A self stands for the prefix itself: in vireo::{self as rt} the target stays vireo and the
    // bound name is rt. Without a rename, the last segment of the target is the name.
    std::vector<std::string> target = prefix;
    if (name != "self") target.push_back(name);
    // A bare self with no prefix leaves no path to bind, and back() below needs at least one
    // segment.
    if (target.empty()) return;
    std::string bound = target.back();
    if (i + 1 < end && ts[i].is_ident("as") && ts[i + 1].is_ident()) bound = ts[i + 1].text;
    if (bound == "_") return;
    out_.push_back(UseBinding{{bound}, std::move(target)});
  }

  void list(const TokenStream& inner, const std::vector<std::string>& prefix, int depth) {
    size_t start = 0;
    // Runs one past the last token so that an item without a trailing comma is still read. Empty
    // items are skipped: for {a, b,} the ranges are 0 to 1 and 2 to 3, and the final start of 4
    // yields nothing. Commas of nested braces sit inside their own group and do not split here.
    for (size_t k = 0; k <= inner.size(); ++k) {
      if (k < inner.size() && !inner[k].is_punct(',')) continue;
      if (k > start) tree(inner, start, k, prefix, depth);
      start = k + 1;
    }
  }

  std::vector<UseBinding>& out_;
};

// extern crate vireo as rt;
// ^~~~~~~~~~~~~~~~~~~~~~~~ (rt, vireo)
std::optional<UseBinding> extern_crate(const TokenStream& level, size_t i) {
  if (i + 4 >= level.size() || !level[i].is_ident("extern") || !level[i + 1].is_ident("crate") ||
      !level[i + 2].is_ident() || !level[i + 3].is_ident("as") || !level[i + 4].is_ident()) {
    return std::nullopt;
  }
  return UseBinding{{std::string(level[i + 4].text)}, {std::string(level[i + 2].text)}};
}

}  // namespace

std::vector<UseBinding> use_bindings(const TokenStream& tokens, const GroupLoader& load) {
  std::vector<UseBinding> out;
  UseReader reader(out);
  visit(
      tokens,
      [&](const TokenStream& level, size_t i) -> size_t {
        if (auto renamed = extern_crate(level, i)) {
          out.push_back(std::move(*renamed));
          return 5;
        }
        if (!level[i].is_ident("use")) return 0;
        size_t end = i + 1;
        while (end < level.size() && !level[end].is_punct(';')) ++end;
        reader.tree(level, i + 1, end, {}, 0);
        // Leaves the semicolon to the walk. The count is at least 1, and an item with no semicolon
        // runs to the end of its level.
        return end - i;
      },
      load);
  return out;
}

void bind_uses(const TokenStream& tokens, const GroupLoader& load, Bindings& bindings) {
  for (const UseBinding& u : use_bindings(tokens, load)) bindings.alias(u.name, u.target);
}

}  // namespace vireo::expand
