#include "host/group_arena.hpp"

namespace vireo::token_arena {

Arena* Arena::make(size_t count) { return new Arena(count); }

// Blocks past the room, or of another size, come from the heap as usual.
void* Arena::take(size_t bytes, size_t align) {
  if (data_ == nullptr) {
    size_t block = (bytes + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                   alignof(std::max_align_t);
    data_ = static_cast<unsigned char*>(
        ::operator new (block* count_, std::align_val_t{alignof(std::max_align_t)}));
    block_ = block;
  }
  if (bytes > block_ || align > alignof(std::max_align_t) || used_ == count_) {
    return ::operator new (bytes, std::align_val_t{align});
  }
  refs_.fetch_add(1, std::memory_order_relaxed);
  return data_ + block_ * used_++;
}

void Arena::give_back(void* p, size_t bytes, size_t align) noexcept {
  auto* at = static_cast<unsigned char*>(p);
  if (data_ == nullptr || at < data_ || at >= data_ + block_ * count_) {
    ::operator delete (p, bytes, std::align_val_t{align});
    return;
  }
  release();
}

void Arena::release() noexcept {
  if (refs_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  if (data_ != nullptr) {
    ::operator delete (data_, block_* count_, std::align_val_t{alignof(std::max_align_t)});
  }
  delete this;
}

}  // namespace vireo::token_arena
