// One owned object on the heap: the core's std::unique_ptr, for the same
// reason as Vec (host/base/vec.hpp). Moves only.
#pragma once

#include "host/base/move.hpp"

namespace vireo {

template <class T>
class Box {
 public:
  Box() = default;
  Box(Box&& other) noexcept : ptr_(vireo::exchange(other.ptr_, nullptr)) {}
  Box& operator=(Box&& other) noexcept {
    if (this != &other) {
      Box gone(vireo::move(*this));
      vireo::swap(ptr_, other.ptr_);
    }
    return *this;
  }
  Box(const Box&) = delete;
  Box& operator=(const Box&) = delete;
  ~Box() { delete ptr_; }

  T& operator*() const { return *ptr_; }
  T* operator->() const { return ptr_; }
  T* get() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  // Gives up the object, to an owner that is not a Box.
  T* release() { return vireo::exchange(ptr_, nullptr); }

  // Takes over `ptr`, which `new` made.
  explicit Box(T* ptr) : ptr_(ptr) {}

 private:
  T* ptr_ = nullptr;
};

// `value`, moved to the heap.
template <class T>
Box<T> box(T value) {
  return Box<T>(new T(vireo::move(value)));
}

}  // namespace vireo
