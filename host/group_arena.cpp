#include "host/group_arena.hpp"

namespace vireo::token_arena {

Arena* Arena::make(size_t count) { return new Arena(count); }

// Blocks past the room, or of another size, come from the heap as usual.
void* Arena::take(size_t bytes) {
  if (data_ == nullptr) {
    constexpr size_t align = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    size_t block = (bytes + align - 1) / align * align;
    size_t room = block * count_;
    data_ = static_cast<unsigned char*>(::operator new(room));
    block_ = block;
  }
  if (bytes > block_ || used_ == count_) return ::operator new(bytes);
  refs_.fetch_add(1, std::memory_order_relaxed);
  return data_ + block_ * used_++;
}

void Arena::give_back(void* p) noexcept {
  auto* at = static_cast<unsigned char*>(p);
  if (data_ == nullptr || at < data_ || at >= data_ + block_ * count_) {
    ::operator delete(p);
    return;
  }
  release();
}

void Arena::release() noexcept {
  if (refs_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  ::operator delete(data_);
  delete this;
}

}  // namespace vireo::token_arena
