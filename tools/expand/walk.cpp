/*
 * Walks nested token trees with a vector of frames in place of recursion, so depth costs heap and
 * not call stack. Both walks offer the top frame's next position to the step, and on a zero count
 * enter a group or move on. A finished frame is popped; rewrite then hands its result to the
 * parent, while visit just releases the loaded trees.
 */
#include "tools/expand/walk.hpp"

#include <utility>
#include <vector>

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
    // The end test is equality, so a step must not take more trees than the level has left.
    if (f.next == f.level->size()) {
      if (stack.size() == 1) return std::move(f.out);
      // Moved out first, because popping destroys the frame f refers to.
      Frame done = std::move(f);
      stack.pop_back();
      Frame& parent = stack.back();
      if (!done.changed) {
        parent.out.push(*done.group);
        continue;
      }
      // Marks the parent too, so every group enclosing a change is rebuilt while unchanged
      // siblings are kept.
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
    // The index advances before the push below, which may reallocate the stack and leave f
    // dangling.
    const TokenTree& t = (*f.level)[f.next++];
    if (!t.is_group()) {
      f.out.push(t);
      continue;
    }
    stack.push_back(Frame{&t.stream(), 0, {}, &t, false});
  }
}

void visit(const TokenStream& stream, const VisitStep& step, const GroupLoader& load) {
  struct Frame {
    TokenStream loaded;  // a group's trees; moves with the frame
    size_t next;
  };
  std::vector<Frame> stack;
  stack.push_back(Frame{{}, 0});
  while (!stack.empty()) {
    Frame& f = stack.back();
    const TokenStream& level = stack.size() == 1 ? stream : f.loaded;
    if (f.next == level.size()) {
      stack.pop_back();
      continue;
    }
    size_t taken = step(level, f.next);
    if (taken > 0) {
      f.next += taken;
      continue;
    }
    const TokenTree& t = level[f.next++];
    if (t.is_group()) stack.push_back(Frame{load(t), 0});  // `t` is not used after
  }
}

GroupLoader group_loader(standalone::Host& host) {
  // Captures the host by reference, so the host must outlive the loader.
  return [&host](const TokenTree& group) { return host.contents(group); };
}

}  // namespace vireo::expand
