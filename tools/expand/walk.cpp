#include "tools/expand/walk.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "host/base/arena.hpp"
#include "host/standalone/standalone_host.hpp"

namespace vireo::expand {

TokenStream rewrite(const TokenStream& stream, const RewriteStep& step) {
  struct Frame {
    const TokenStream* level;
    size_t next;
    TokenStream out;
    const TokenTree* group;  // the group being rebuilt; null at the top
    bool changed;
  };
  std::vector<Frame> stack;
  stack.push_back(Frame{&stream, 0, {}, nullptr, false});
  while (true) {
    Frame& f = stack.back();
    if (f.next == f.level->size()) {
      if (stack.size() == 1) return std::move(f.out);
      Frame done = std::move(f);
      stack.pop_back();
      Frame& parent = stack.back();
      if (!done.changed) {
        parent.out.push(*done.group);
        continue;
      }
      parent.changed = true;
      parent.out.push(
          TokenTree::group(done.group->delimiter, std::move(done.out), done.group->span));
      continue;
    }
    Taken taken = step(*f.level, f.next, f.out);
    if (taken.count > 0) {
      f.next += taken.count;
      f.changed = f.changed || taken.changed;
      continue;
    }
    const TokenTree& t = (*f.level)[f.next++];
    if (!t.is_group()) {
      f.out.push(t);
      continue;
    }
    stack.push_back(Frame{&t.stream(), 0, {}, &t, false});
  }
}

namespace {

struct FreeArena {
  void operator()(Arena* arena) const { Arena::free(arena); }
};

}  // namespace

// The loaded groups, and whatever the steps make in the core's containers,
// live in an arena of their own, emptied whenever the walk is back at the
// top level: trees never free themselves, and each walk over a file would
// otherwise keep a copy of all of it. So a step keeps nothing it made with
// them past its own return.
void visit(const TokenStream& stream, const VisitStep& step, const GroupLoader& load) {
  struct Frame {
    TokenStream loaded;  // a group's trees; moves with the frame
    size_t next;
  };
  std::unique_ptr<Arena, FreeArena> loads(Arena::make());
  std::vector<Frame> stack;
  stack.push_back(Frame{{}, 0});
  while (!stack.empty()) {
    Frame& f = stack.back();
    const TokenStream& level = stack.size() == 1 ? stream : f.loaded;
    if (f.next == level.size()) {
      stack.pop_back();
      if (stack.size() == 1) loads.reset(Arena::make());
      continue;
    }
    size_t taken;
    {
      UseArena in_loads(loads.get());
      taken = step(level, f.next);
    }
    if (taken > 0) {
      f.next += taken;
      continue;
    }
    const TokenTree& t = level[f.next++];
    if (t.is_group()) {  // `t` is not used after
      UseArena in_loads(loads.get());
      stack.push_back(Frame{load(t), 0});
    }
  }
}

GroupLoader group_loader(standalone::Host& host) {
  return [&host](const TokenTree& group) { return host.contents(group); };
}

}  // namespace vireo::expand
