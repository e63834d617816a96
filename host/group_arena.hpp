// One allocation for the lazy contents of all host groups of one level: a
// body of 2,500 statements brings 2,500 groups, and a malloc each was most
// of the cost of reading it. Each contents keeps its own reference count
// (shared_ptr's control block, placed in the arena), so a group lives and
// dies exactly as one allocated alone; the arena's memory goes when the
// last of them does. Internal to the token model.
#pragma once

#include <atomic>
#include <cstddef>

namespace vireo::token_arena {

class Arena {
 public:
  // Room for `count` blocks of the size of the first one asked for.
  static Arena* make(size_t count);

  void* take(size_t bytes);
  void give_back(void* p) noexcept;
  // The maker's own reference, dropped when it has made every group.
  void release() noexcept;

 private:
  explicit Arena(size_t count) : count_(count) {}

  size_t count_;
  unsigned char* data_ = nullptr;  // room for count_ blocks of `block_`
  size_t block_ = 0;
  size_t used_ = 0;
  std::atomic<size_t> refs_{1};
};

// The allocator that allocate_shared places the control blocks with.
template <class T>
struct Allocator {
  using value_type = T;
  Arena* arena;

  explicit Allocator(Arena* a) : arena(a) {}
  template <class U>
  Allocator(const Allocator<U>& other) : arena(other.arena) {}

  // Blocks are aligned as operator new aligns.
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
  T* allocate(size_t n) { return static_cast<T*>(arena->take(n * sizeof(T))); }
  void deallocate(T* p, size_t) noexcept { arena->give_back(p); }

  template <class U>
  friend bool operator==(const Allocator& a, const Allocator<U>& b) {
    return a.arena == b.arena;
  }
};

}  // namespace vireo::token_arena
