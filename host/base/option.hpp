// A value or none: the one the core uses in place of std::optional, for the
// same reason as Vec (host/base/vec.hpp). The standard one stacks half a
// dozen base classes per type; this is one union and a flag. Its value is
// trivially destructible, as every value of the core is (host/base/arena.hpp).
#pragma once

#include <new>

#include "host/base/move.hpp"
#include "host/base/traits.hpp"

namespace vireo {

// The empty Option, as in `return none;`.
struct None {
  explicit constexpr None(int) {}
};
inline constexpr None none{0};

template <class T>
class Option {
  static_assert(vireo::is_trivially_destructible_v<T>);
  static constexpr bool copies_as_bytes = vireo::is_trivially_copyable_v<T>;
  static constexpr bool moves_as_bytes =
      vireo::is_trivially_move_constructible_v<T> && vireo::is_trivially_move_assignable_v<T>;

 public:
  // A none of a plain type holds a zero, so that no compiler's flow
  // analysis takes a read guarded by `has_` for one of uninitialised memory.
  Option() noexcept {
    if constexpr (vireo::is_trivially_default_constructible_v<T>)
      ::new (static_cast<void*>(&value_)) T();
  }
  Option(None) noexcept : Option() {}
  Option(const T& value) : has_(true) { ::new (static_cast<void*>(&value_)) T(value); }
  Option(T&& value) noexcept(vireo::is_nothrow_move_constructible_v<T>) : has_(true) {
    ::new (static_cast<void*>(&value_)) T(VIREO_MOVE(value));
  }
  // An Option of a value that copies (moves) as bytes does so itself, with
  // no code of its own: most of the core's values move so (host/base/vec.hpp
  // says why), and a move built for each was most of what the Options cost
  // to compile.
  Option(const Option&) requires copies_as_bytes = default;
  Option(const Option& other) requires(!copies_as_bytes) : has_(other.has_) {
    if (has_) ::new (static_cast<void*>(&value_)) T(other.value_);
  }
  Option(Option&&) noexcept requires moves_as_bytes = default;
  Option(Option&& other) noexcept(vireo::is_nothrow_move_constructible_v<T>) requires(
      !moves_as_bytes)
      : has_(other.has_) {
    if (has_) ::new (static_cast<void*>(&value_)) T(VIREO_MOVE(other.value_));
  }
  Option& operator=(const Option&) requires copies_as_bytes = default;
  Option& operator=(const Option& other) requires(!copies_as_bytes) {
    if (this != &other) assign(other);
    return *this;
  }
  Option& operator=(Option&&) noexcept requires moves_as_bytes = default;
  Option& operator=(Option&& other) noexcept(vireo::is_nothrow_move_constructible_v<T>) requires(
      !moves_as_bytes) {
    if (this != &other) assign(VIREO_MOVE(other));
    return *this;
  }

  bool has_value() const { return has_; }
  explicit operator bool() const { return has_; }

  T& operator*() & { return value_; }
  const T& operator*() const& { return value_; }
  T&& operator*() && { return VIREO_MOVE(value_); }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }
  T value_or(T fallback) const& { return has_ ? value_ : VIREO_MOVE(fallback); }

  void reset() noexcept { has_ = false; }
  template <class... Args>
  T& emplace(Args&&... args) {
    reset();
    ::new (static_cast<void*>(&value_)) T(VIREO_FORWARD(Args, args)...);
    has_ = true;
    return value_;
  }

  friend bool operator==(const Option& a, const Option& b) {
    if (a.has_ != b.has_) return false;
    return !a.has_ || a.value_ == b.value_;
  }
  friend bool operator==(const Option& a, const T& b) { return a.has_ && a.value_ == b; }

 private:
  template <class Other>
  void assign(Other&& other) {
    if (!other.has_) {
      reset();
    } else if (has_) {
      value_ = VIREO_FORWARD(Other, other).value_;
    } else {
      ::new (static_cast<void*>(&value_)) T(VIREO_FORWARD(Other, other).value_);
      has_ = true;
    }
  }

  union {
    T value_;
  };
  bool has_ = false;
};

}  // namespace vireo
