// Trees made in reading order, with groups opened and closed among them: the
// nesting kept on a stack of its own, so that depth costs heap, not call
// stack. For text split into trees at one span (a crate path's, and the
// standalone host's lexed text).
#pragma once

#include "host/base/vec.hpp"
#include "host/tokens/token.hpp"

namespace vireo {

class NestedTrees {
 public:
  NestedTrees() : open_(1) {}

  // Where the next tree goes: the innermost open group, or the top level.
  TokenStream& level() { return open_.back().trees; }
  void open(Delimiter delimiter) { open_.push_back(Open{delimiter, {}}); }
  // Closes the innermost group into a tree at `span`; false, changing
  // nothing, when no group is open or the innermost has another delimiter.
  bool close(Delimiter delimiter, Span span);
  bool balanced() const { return open_.size() == 1; }
  // The top level's trees. Precondition: balanced().
  TokenStream take() && { return vireo::move(open_.front().trees); }

 private:
  struct Open {
    Delimiter delimiter;
    TokenStream trees;
  };
  Vec<Open> open_;
};

}  // namespace vireo
