/*
 * Picks the next capacity for a growing array and refuses an element count whose size in bytes
 * would overflow.
 */
#include "host/base/vec.hpp"

#include <cstdint>

namespace vireo::vec_detail {

size_t grown(size_t capacity, size_t needed) {
  size_t doubled = capacity * 2;
  return doubled > needed ? doubled : needed;
}

void* allocate(size_t count, size_t size, size_t align) {
  if (count > SIZE_MAX / size) throw std::bad_alloc();
  return arena_allocate(count * size, align);
}

}  // namespace vireo::vec_detail
