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
  struct Frame {
    TokenStream loaded;  // a group's trees; moves with the frame
    size_t next;
  };
  std::unique_ptr<Arena, FreeArena> loads(Arena::make());
  std::vector<Frame> stack;
  stack.push_back(Frame{{}, 0});
  size_t top_from = 0;  // the first top-level tree the arena's steps may have read
  auto empty_loads = [&](size_t top_to) {
    forget_contents(stream, top_from, top_to);
    loads.reset(Arena::make());
    top_from = top_to;
  };
  while (!stack.empty()) {
    Frame& f = stack.back();
    const TokenStream& level = stack.size() == 1 ? stream : f.loaded;
    if (f.next == level.size()) {
      stack.pop_back();
      if (stack.size() == 1) empty_loads(stack.back().next);
      continue;
    }
    size_t taken;
    {
      UseArena in_loads(loads.get());
      taken = step(level, f.next);
    }
    if (taken > 0) {
      f.next += taken;
      if (stack.size() == 1) empty_loads(f.next);
      continue;
    }
    const TokenTree& t = level[f.next++];
    if (t.is_group()) {  // `t` is not used after
      UseArena in_loads(loads.get());
      stack.push_back(Frame{load(t), 0});
    }
  }
  forget_contents(stream, top_from, stream.size());
}

GroupLoader group_loader(standalone::Host& host) {
  return [&host](const TokenTree& group) { return host.contents(group); };
}

}  // namespace vireo::expand
