#include "host/base/vec.hpp"

#include <cstdint>
#include <cstring>

namespace vireo::vec_detail {

size_t grown(size_t capacity, size_t needed) {
  size_t doubled = capacity * 2;
  return doubled > needed ? doubled : needed;
}

void* allocate(size_t count, size_t size, size_t align) {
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

}  // namespace vireo::vec_detail
