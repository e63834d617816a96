/*
 * Allocates an arena and its blocks as one piece, and frees both with the last reference.
 */
#include "host/group_arena.hpp"

#include <new>

namespace vireo::token_arena {

// The blocks follow the arena's header.
Arena* Arena::make(size_t count, size_t bytes) {
  constexpr size_t align = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
  // Rounds up to the alignment: at 16, a request for 40 bytes gives blocks of 48.
  size_t block = (bytes + align - 1) / align * align;
  void* room = ::operator new(sizeof(Arena) + block * count);
  return new (room) Arena(count, block);
}

void Arena::release() noexcept {
  if (--refs_ != 0) return;
  this->~Arena();
  ::operator delete(this);
}

}  // namespace vireo::token_arena
