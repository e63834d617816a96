/*
 * Grows and fills array storage as raw bytes, so one compiled copy serves element types of any
 * size. Both growth paths take their new capacity from the same rule, try to extend the arena
 * block in place, and otherwise copy into a fresh one.
 */
#include "host/base/vec.hpp"

#include <cstdint>
#include <cstring>

namespace vireo::vec_detail {

size_t grown(size_t capacity, size_t needed) {
  size_t doubled = capacity * 2;
  // Capacity 4 needing 5 gives 8; needing 11 gives 11; an empty array needing 1 gets 1.
  return doubled > needed ? doubled : needed;
}

void* allocate(size_t count, size_t size, size_t align) {
  // Dividing keeps the check itself from wrapping, as `count * size` could.
  if (count > SIZE_MAX / size) throw std::bad_alloc();
  return arena_allocate(count * size, align);
}

Room push_room(void* first, size_t count, size_t capacity, size_t size, size_t align) {
  size_t n = grown(capacity, count + 1);
  if (n > SIZE_MAX / size) throw std::bad_alloc();
  // A first allocation has nothing to grow in place.
  if (capacity != 0 && arena_extend(first, size * capacity, size * n)) return Room{first, n};
  void* fresh = arena_allocate(size * n, align);
  if (count != 0) std::memcpy(fresh, first, size * count);
  return Room{fresh, n};
}

Room insert_bytes(void* first, size_t used, size_t capacity, size_t offset, const void* from,
                  size_t count, size_t size, size_t align) {
  char* start = static_cast<char*>(first);
  const char* source = static_cast<const char*>(from);
  size_t bytes = size * count;
  // A source inside the array would move under the copy: it is copied aside
  // first (rare: an array inserting its own elements).
  void* aside = nullptr;
  if (start != nullptr && source + bytes > start && source < start + size * used) {
    aside = arena_allocate(bytes, align);
    std::memcpy(aside, source, bytes);
    source = static_cast<const char*>(aside);
  }
  Room room{first, capacity};
  if (used + count > capacity) {
    size_t n = grown(capacity, used + count);
    if (n > SIZE_MAX / size) throw std::bad_alloc();
    // Only an append extends in place; a middle insert that must grow copies prefix and tail
    // straight to their final places.
    if (offset == used && capacity != 0 && arena_extend(first, size * capacity, size * n)) {
      room.capacity = n;
    } else {
      room.first = arena_allocate(size * n, align);
      room.capacity = n;
      if (offset != 0) std::memcpy(room.first, start, size * offset);
    }
  }
  char* target = static_cast<char*>(room.first);
  if (used != offset) {
    // `start` is still the old storage. In place the ranges may overlap, hence memmove, and the
    // tail must leave before the new elements overwrite it: with 5 used, inserting 3 at 2 moves
    // elements 2..4 to 5..7.
    std::memmove(target + size * (offset + count), start + size * offset, size * (used - offset));
  }
  std::memcpy(target + size * offset, source, bytes);
  if (room.first != first) retire(first, size * capacity);
  if (aside != nullptr) retire(aside, bytes);
  return room;
}

}  // namespace vireo::vec_detail
