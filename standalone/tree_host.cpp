/*
 * Copies ready-made trees into flat tables and serves them to an entry as records. A tree's handle
 * is its index in both trees_ and level_of_, and a group's entry in level_of_ names the list of
 * records that fetch hands out. Streams must go through add before an entry runs; read then turns
 * the result's handles back into the stored trees.
 */
#include "standalone/tree_host.hpp"

#include <algorithm>
#include <utility>

#include "standalone/ops_reader.hpp"
#include "standalone/string_literal.hpp"

namespace vireo::standalone {
namespace {

// Marks a handle whose tree is no group, since 0 is a real level.
constexpr uint32_t no_level = UINT32_MAX;

}  // namespace

TreeHost::TreeHost() : host_{this, &TreeHost::fetch} {}

VireoInToken TreeHost::record(const TokenTree& given) {
  // A string the core made reaches the core as the host would write it.
  const TokenTree& tree =
      given.is_literal() && given.make == LiteralMake::String
          ? trees_.emplace_back(TokenTree::literal(source_text(given), given.span))
          : trees_.emplace_back(given);
  VireoInToken r{};
  r.text = tree.text.data();
  r.text_len = static_cast<uint32_t>(tree.text.size());
  r.span = tree.span.id;
  r.handle = static_cast<uint32_t>(trees_.size() - 1);
  r.tag = record_tag(tree.kind);
  r.delimiter = static_cast<uint8_t>(tree.delimiter);
  r.spacing = tree.spacing == Spacing::Joint ? VIREO_JOINT : VIREO_ALONE;
  r.ch = static_cast<uint8_t>(tree.ch);
  level_of_.push_back(no_level);
  // One past the highest id: span 7 makes this 8, the bound read gives to read_ops. Widening
  // before the addition keeps the largest id from wrapping to 0.
  spans_ = std::max<size_t>(spans_, size_t{tree.span.id} + 1);
  return r;
}

// A worklist rather than recursion: inputs nest 100,000 deep on purpose.
VireoInStream TreeHost::add(const TokenStream& stream) {
  std::vector<std::pair<const TokenStream*, uint32_t>> pending{
      {&stream, static_cast<uint32_t>(levels_.size())}};
  levels_.emplace_back();
  const uint32_t top = pending.back().second;
  while (!pending.empty()) {
    auto [level_stream, level] = pending.back();
    pending.pop_back();
    levels_[level].reserve(level_stream->size());
    for (const TokenTree& tree : *level_stream) {
      VireoInToken r = record(tree);
      if (tree.is_group()) {
        // Levels are named by index because levels_ may reallocate as it grows. For (a) b, level 0
        // holds the group and b as handles 0 and 1, and the group points to level 1, which holds a
        // as handle 2.
        level_of_[r.handle] = static_cast<uint32_t>(levels_.size());
        levels_.emplace_back();
        pending.emplace_back(&trees_[r.handle].stream(), level_of_[r.handle]);
      }
      levels_[level].push_back(r);
    }
  }
  return VireoInStream{levels_[top].data(), levels_[top].size()};
}

int32_t TreeHost::fetch(void* ctx, uint32_t handle, VireoInStream* out) {
  auto* self = static_cast<TreeHost*>(ctx);
  // Failed calls count too. With a limit of 2 the first two calls pass this test and every later
  // one returns 1.
  if (self->fetches_++ >= self->fail_from_) return 1;
  if (handle >= self->level_of_.size() || self->level_of_[handle] == no_level) return 2;
  const auto& level = self->levels_[self->level_of_[handle]];
  *out = VireoInStream{level.data(), level.size()};
  return 0;
}

Expanded TreeHost::read(const VireoResult& result) const {
  auto tree = [](const void* ctx, uint32_t handle, Span span) {
    return static_cast<const TreeHost*>(ctx)->trees_[handle].with_span(span);
  };
  return read_ops(result, HostTrees{spans_, trees_.size(), this, tree});
}

Expanded TreeHost::read_and_release(VireoResult& result) const {
  // Releases after the trees have been read out, and also when reading throws.
  struct Release {
    VireoResult& r;
    ~Release() { vireo_release(&r); }
  } release{result};
  return read(result);
}

Expanded TreeHost::expand_attribute(VireoAttributeEntry entry, const TokenStream& args,
                                    const TokenStream& item) {
  // A statement of its own, so the arguments get their handles before the item does; the order of
  // evaluation within one call is not fixed.
  VireoInStream a = add(args);
  return expand_attribute(entry, a, add(item));
}

Expanded TreeHost::expand_function(VireoFunctionEntry entry, const TokenStream& input) {
  return expand_function(entry, add(input));
}

Expanded TreeHost::expand_attribute(VireoAttributeEntry entry, VireoInStream args,
                                    VireoInStream item) {
  VireoResult result{};
  entry(&host_, args, item, &result);
  return read_and_release(result);
}

Expanded TreeHost::expand_function(VireoFunctionEntry entry, VireoInStream input) {
  VireoResult result{};
  entry(&host_, input, &result);
  return read_and_release(result);
}

}  // namespace vireo::standalone
