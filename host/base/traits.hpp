// The type traits the core asks about, in place of <type_traits>, whose
// header every batch of the core parsed for these few. What the language
// can answer is answered in it; triviality only the compiler knows, through
// builtins that g++, clang and MSVC all have.
#pragma once

#include <new>

namespace vireo {

template <class T>
struct remove_reference {
  using type = T;
};
template <class T>
struct remove_reference<T&> {
  using type = T;
};
template <class T>
struct remove_reference<T&&> {
  using type = T;
};
template <class T>
using remove_reference_t = typename remove_reference<T>::type;

template <class T>
T&& declval() noexcept;  // only in unevaluated operands

template <bool Condition, class T = void>
struct enable_if {};
template <class T>
struct enable_if<true, T> {
  using type = T;
};
template <bool Condition, class T = void>
using enable_if_t = typename enable_if<Condition, T>::type;

template <class A, class B>
inline constexpr bool is_same_v = false;
template <class A>
inline constexpr bool is_same_v<A, A> = true;

namespace traits_detail {
template <class To>
void accept(To) noexcept;

template <class From, class To, class = void>
inline constexpr bool convertible = false;
template <class From, class To>
inline constexpr bool convertible<From, To, decltype(accept<To>(declval<From>()))> = true;

// An overload set rather than a partial specialisation: g++ 11 reports a
// private constructor (std::initializer_list's) met while matching a partial
// specialisation as an error, where an overload is simply dropped.
template <class T, class... Args>
auto constructible(int) -> decltype(void(T(declval<Args>()...)), char{});
template <class T, class... Args>
auto constructible(...) -> long;
}  // namespace traits_detail

// Whether a `From` converts implicitly to a `To`.
template <class From, class To>
inline constexpr bool is_convertible_v = traits_detail::convertible<From, To>;

// Whether `T(args...)` is well formed.
template <class T, class... Args>
inline constexpr bool is_constructible_v = sizeof(traits_detail::constructible<T, Args...>(0)) ==
                                           sizeof(char);

// Whether making a `T` from a `T&&` cannot throw (its destructor aside).
template <class T>
inline constexpr bool is_nothrow_move_constructible_v = noexcept(::new (static_cast<void*>(nullptr))
                                                                     T(declval<T>()));

template <class T>
inline constexpr bool is_trivially_copyable_v = __is_trivially_copyable(T);

// Whether making a `T` from a `T&&`, or assigning one, copies its bytes and
// nothing more.
template <class T>
inline constexpr bool is_trivially_move_constructible_v = __is_trivially_constructible(T, T&&);
template <class T>
inline constexpr bool is_trivially_move_assignable_v = __is_trivially_assignable(T&, T&&);

template <class T>
inline constexpr bool is_trivially_default_constructible_v = __is_trivially_constructible(T);

#if defined(__clang__) || defined(_MSC_VER)
template <class T>
inline constexpr bool is_trivially_destructible_v = __is_trivially_destructible(T);
#else
// g++ before 14 has only the older name.
template <class T>
inline constexpr bool is_trivially_destructible_v = __has_trivial_destructor(T);
#endif

}  // namespace vireo
