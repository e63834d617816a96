// One owned object in the call's arena: the core's std::unique_ptr, for the
// same reason as Vec (host/base/vec.hpp). Moves only. The object is
// trivially destructible, as every value of the core is, and its memory
// goes with the arena (host/base/arena.hpp), so a Box has nothing to do
// when it goes.
#pragma once

#include "host/base/arena.hpp"
#include "host/base/move.hpp"
#include "host/base/traits.hpp"

namespace vireo {

template <class T>
class Box {
 public:
  Box() = default;
  Box(Box&& other) noexcept : ptr_(vireo::exchange(other.ptr_, nullptr)) {}
  Box& operator=(Box&& other) noexcept {
    if (this != &other) ptr_ = vireo::exchange(other.ptr_, nullptr);
    return *this;
  }
  Box(const Box&) = delete;
  Box& operator=(const Box&) = delete;

  T& operator*() const { return *ptr_; }
  T* operator->() const { return ptr_; }
  T* get() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  // Gives up the object, to an owner that is not a Box.
  T* release() { return vireo::exchange(ptr_, nullptr); }

  // Takes over `ptr`, which `box` or the arena made.
  explicit Box(T* ptr) : ptr_(ptr) {}

 private:
  T* ptr_ = nullptr;
};

// `value`, moved to the arena. Checked here, where `T` is complete (a
// pattern holds boxes of patterns).
template <class T>
Box<T> box(T value) {
  static_assert(vireo::is_trivially_destructible_v<T>);
  return Box<T>(arena_new<T>(VIREO_MOVE(value)));
}

}  // namespace vireo
