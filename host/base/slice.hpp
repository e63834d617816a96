// A view of a run of elements in place of std::span, whose header brought
// <array> and the standard's ranges into the batches that include it.
#pragma once

#include <cstddef>

namespace vireo {

template <class T>
class Slice {
 public:
  constexpr Slice() = default;
  constexpr Slice(T* first, T* last) : first_(first), last_(last) {}

  constexpr T* begin() const { return first_; }
  constexpr T* end() const { return last_; }
  constexpr T* data() const { return first_; }
  constexpr size_t size() const { return static_cast<size_t>(last_ - first_); }
  constexpr bool empty() const { return first_ == last_; }
  constexpr T& operator[](size_t i) const { return first_[i]; }
  constexpr T& front() const { return *first_; }
  constexpr T& back() const { return last_[-1]; }

 private:
  T* first_ = nullptr;
  T* last_ = nullptr;
};

}  // namespace vireo
