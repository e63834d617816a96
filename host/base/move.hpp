// move, forward, exchange and swap: the core's own, in place of <utility>,
// whose header every batch of the core parsed for these four alone.
// Qualified (`vireo::move`) at every call, so that a type from another
// namespace never finds a second candidate by argument lookup.
#pragma once

#include "host/base/traits.hpp"

// vireo::move and vireo::forward for the core's own templates, which every
// batch instantiates for dozens of types: a cast is no function for the
// compiler to instantiate, inline and optimise away at each.
#define VIREO_MOVE(x) static_cast<::vireo::remove_reference_t<decltype(x)>&&>(x)
#define VIREO_FORWARD(T, x) static_cast<T&&>(x)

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
  T old = VIREO_MOVE(target);
  target = VIREO_FORWARD(U, fresh);
  return old;
}

template <class T>
constexpr void swap(T& a, T& b) noexcept(is_nothrow_move_constructible_v<T>) {
  T held = VIREO_MOVE(a);
  a = VIREO_MOVE(b);
  b = VIREO_MOVE(held);
}

}  // namespace vireo
