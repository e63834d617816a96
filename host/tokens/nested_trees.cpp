/*
 * Closing a group pops it first, so that level() then names the parent that receives the finished
 * tree.
 */
#include "host/tokens/nested_trees.hpp"

namespace vireo {

bool NestedTrees::close(Delimiter delimiter, Span span) {
  if (balanced() || open_.back().delimiter != delimiter) return false;
  Open done = vireo::move(open_.back());
  open_.pop_back();
  level().push(TokenTree::group(done.delimiter, vireo::move(done.trees), span));
  return true;
}

}  // namespace vireo
