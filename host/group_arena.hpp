// One allocation for the lazy contents of all host groups of one level: a
// body of 2,500 statements brings 2,500 groups, and a malloc each was most
// of the cost of reading it. Each contents keeps its own reference count
// (host/token_storage.hpp), so a group lives and dies exactly as one
// allocated alone; the arena's memory goes when the last of them does.
// Internal to the token model.
#pragma once

#include <cstddef>

namespace vireo::token_arena {

// Blocks are aligned as operator new aligns.
class alignas(__STDCPP_DEFAULT_NEW_ALIGNMENT__) Arena {
 public:
  // Room for `count` blocks of `bytes` each, in the arena's own allocation.
  static Arena* make(size_t count, size_t bytes);

  // The next block, or nullptr once all `count` are taken. Inline, as it
  // runs once for every host group.
  void* take() noexcept {
    if (used_ == count_) return nullptr;
    ++refs_;
    return reinterpret_cast<unsigned char*>(this + 1) + block_ * used_++;
  }
  // Drops a taken block, or the maker's own reference once it has made
  // every group. Not atomic, as the counts of the blocks are not.
  void release() noexcept;

 private:
  Arena(size_t count, size_t block) : count_(count), block_(block) {}

  size_t count_;
  size_t block_;
  size_t used_ = 0;
  size_t refs_ = 1;
};

}  // namespace vireo::token_arena
