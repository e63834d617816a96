// move, forward, exchange and swap: the core's own, in place of <utility>,
// whose header every batch of the core parsed for these four alone.
// Qualified (`vireo::move`) at every call, so that a type from another
// namespace never finds a second candidate by argument lookup.
#pragma once

#include "host/base/traits.hpp"

namespace vireo {

template <class T>
constexpr remove_reference_t<T>&& move(T&& value) noexcept {
  return static_cast<remove_reference_t<T>&&>(value);
}

template <class T>
constexpr T&& forward(remove_reference_t<T>& value) noexcept {
  return static_cast<T&&>(value);
}
template <class T>
constexpr T&& forward(remove_reference_t<T>&& value) noexcept {
  return static_cast<T&&>(value);
}

// Gives `target`'s old value and puts `fresh` in its place.
template <class T, class U = T>
constexpr T exchange(T& target, U&& fresh) {
  T old = vireo::move(target);
  target = vireo::forward<U>(fresh);
  return old;
}

template <class T>
constexpr void swap(T& a, T& b) noexcept(is_nothrow_move_constructible_v<T>) {
  T held = vireo::move(a);
  a = vireo::move(b);
  b = vireo::move(held);
}

}  // namespace vireo
