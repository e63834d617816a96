#include "tools/expand/walk.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "host/base/arena.hpp"
#include "host/tokens/tree_walk.hpp"
#include "standalone/standalone_host.hpp"

namespace vireo::expand {

TokenStream rewrite(const TokenStream& stream, const RewriteStep& step) {
  struct Rewrite {
    struct Frame {
      const TokenStream* level;
      TokenStream out;
      bool changed;
    };
    const RewriteStep& step;
    std::vector<Frame> frames;  // one a level: the top, then each group being rebuilt

    WalkStep tree(const TokenTree& t, WalkLevel& level, size_t) {
      Frame& f = frames.back();
      Taken taken = step(*f.level, static_cast<size_t>(&t - f.level->begin()), f.out);
      if (taken.count > 0) {
        level.next = &t + taken.count;
        f.changed = f.changed || taken.changed;
        return WalkStep::Over;
      }
      if (!t.is_group()) {
        f.out.push(t);
        return WalkStep::Over;
      }
      frames.push_back(Frame{&t.stream(), {}, false});
      return WalkStep::Into;
    }
    void leave(const TokenTree& group, WalkLevel&) {
      Frame done = std::move(frames.back());
      frames.pop_back();
      Frame& parent = frames.back();
      if (!done.changed) {
        parent.out.push(group);
        return;
      }
      parent.changed = true;
      parent.out.push(TokenTree::group(group.delimiter, std::move(done.out), group.span));
    }
  } rewrite{step, {}};
  rewrite.frames.push_back({&stream, {}, false});
  walk_trees<std::vector>(stream, rewrite);
  return std::move(rewrite.frames.back().out);
}

namespace {

struct FreeArena {
  void operator()(Arena* arena) const { Arena::free(arena); }
};

// The contents that steps read of the host groups in [from, to) of the top
// level, forgotten before the arena they were read into goes: the host
// hands them over again when asked.
void forget_contents(const TokenStream& level, size_t from, size_t to) {
  for (size_t k = from; k < to && k < level.size(); ++k) {
    GroupContents* in = level[k].contents;
    if (in != nullptr && in->loaded && in->source.fetch != nullptr) {
      in->stream = TokenStream();
      in->loaded = false;
    }
  }
}

}  // namespace

// The loaded groups, and whatever the steps make in the core's containers,
// live in an arena of their own, emptied after each step at the top level
// and each return to it: trees never free themselves, and each walk over a
// file would otherwise keep a copy of all of it. So a step keeps nothing it
// made with them past its own return. The top level's trees outlive the
// walk; the contents a step read of them are forgotten with the arena.
void visit(const TokenStream& stream, const VisitStep& step, const GroupLoader& load) {
  struct Visit {
    const TokenStream& top;
    const VisitStep& step;
    const GroupLoader& load;
    std::unique_ptr<Arena, FreeArena> loads;
    std::vector<TokenStream> loaded;  // the trees of each group the walk is in
    size_t top_from = 0;              // the first top-level tree the arena's steps may have read

    void empty_loads(size_t top_to) {
      forget_contents(top, top_from, top_to);
      loads.reset(Arena::make());
      top_from = top_to;
    }
    WalkStep tree(const TokenTree& t, WalkLevel& level, size_t depth) {
      const TokenStream& trees = depth == 0 ? top : loaded[depth - 1];
      size_t i = static_cast<size_t>(&t - trees.begin());
      size_t taken;
      {
        UseArena in_loads(loads.get());
        taken = step(trees, i);
      }
      if (taken > 0) {
        level.next = &t + taken;
        if (depth == 0) empty_loads(i + taken);
        return WalkStep::Over;
      }
      return t.is_group() ? WalkStep::Into : WalkStep::Over;
    }
    // A loaded stream's trees stay where they are as the vector grows.
    const TokenStream& contents(const TokenTree& group) {
      UseArena in_loads(loads.get());
      loaded.push_back(load(group));
      return loaded.back();
    }
    void leave(const TokenTree&, WalkLevel& level) {
      loaded.pop_back();
      if (loaded.empty()) empty_loads(static_cast<size_t>(level.next - top.begin()));
    }
  } visit{stream, step, load, std::unique_ptr<Arena, FreeArena>(Arena::make()), {}, 0};
  walk_trees<std::vector>(stream, visit);
  forget_contents(stream, visit.top_from, stream.size());
}

GroupLoader group_loader(standalone::Host& host) {
  // Captures the host by reference, so the host must outlive the loader.
  return [&host](const TokenTree& group) { return host.contents(group); };
}

}  // namespace vireo::expand
