#include "host/base/vec.hpp"

#include <cstdint>

namespace vireo::vec_detail {

size_t grown(size_t capacity, size_t needed) {
  size_t doubled = capacity * 2;
  return doubled > needed ? doubled : needed;
}

void* allocate(size_t count, size_t size) {
  if (count > SIZE_MAX / size) throw std::bad_alloc();
  return ::operator new(count* size);
}

void deallocate(void* block) noexcept { ::operator delete(block); }

}  // namespace vireo::vec_detail
