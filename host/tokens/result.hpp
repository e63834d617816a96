// The one shape of every fallible operation: a value, or one error. Readers
// fail with a SyntaxError; the lexer, inside, with its own LexError.
#pragma once

#include <new>

#include "host/base/move.hpp"
#include "host/base/traits.hpp"
#include "host/tokens/error.hpp"

namespace vireo {

namespace result_detail {
// An error lives in the arena, behind one pointer, and these two are out of
// line (result_errors.hpp, instantiated once per error type): every reader
// returns a Result and propagates its errors, and an error held by value put
// its string's moves inline at every one of those places. Errors are rare;
// the success path stays as it was. A new error type needs its
// VIREO_RESULT_ERROR line (host/tokens/error.cpp lists the rest).
template <class E>
E* box_error(E&& error);
template <class E>
E* copy_error(const E& error);

// An error on its way out of a Result, to the Result of the caller: the
// box passes on as it is. A caller that returns something else takes the
// error itself.
template <class E>
class Failure {
 public:
  explicit Failure(E* box) : box_(box) {}
  Failure(Failure&& other) noexcept : box_(vireo::exchange(other.box_, nullptr)) {}
  E* release() { return vireo::exchange(box_, nullptr); }
  operator E() && {
    E error(VIREO_MOVE(*box_));
    return error;
  }

 private:
  E* box_;
};
}  // namespace result_detail

// A tagged union rather than std::variant: every reader returns one, and the
// variant's generic machinery cost more to compile than the readers did.
// Trivially destructible, as its value and error are (host/base/arena.hpp).
template <class T, class E = SyntaxError>
class [[nodiscard]] Result {
  static_assert(vireo::is_trivially_destructible_v<T>);
  static_assert(vireo::is_trivially_destructible_v<E>);

 public:
  Result(T value) : ok_(true) { ::new (&value_) T(VIREO_MOVE(value)); }
  Result(E error) : error_(result_detail::box_error(VIREO_MOVE(error))), ok_(false) {}
  Result(result_detail::Failure<E>&& failure) : error_(failure.release()), ok_(false) {}
  Result(Result&& other) noexcept(vireo::is_nothrow_move_constructible_v<T>) : ok_(other.ok_) {
    if (ok_) {
      ::new (&value_) T(VIREO_MOVE(other.value_));
    } else {
      error_ = vireo::exchange(other.error_, nullptr);
    }
  }
  Result(const Result& other) : ok_(other.ok_) {
    if (ok_) {
      ::new (&value_) T(other.value_);
    } else {
      error_ = result_detail::copy_error(*other.error_);
    }
  }
  Result& operator=(Result other) {
    ::new (this) Result(VIREO_MOVE(other));
    return *this;
  }

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }

  T& value() & { return value_; }
  const T& value() const& { return value_; }
  T&& value() && { return VIREO_MOVE(value_); }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }
  T& operator*() & { return value_; }
  const T& operator*() const& { return value_; }

  const E& error() const& { return *error_; }
  E&& error() && { return VIREO_MOVE(*error_); }
  // Hands the error on to the caller. Precondition: !ok().
  result_detail::Failure<E> failure() && {
    return result_detail::Failure<E>(vireo::exchange(error_, nullptr));
  }

  using value_type = T;
  using error_type = E;

  // Public for VIREO_TRY and VIREO_CHECK alone, which read them directly:
  // through the members above, each of the core's many Result types
  // instantiated its own three more. Nothing else touches them.
  union {
    T value_;
    E* error_;
  };
  bool ok_;
};

// For operations that give nothing on success.
struct Unit {};

}  // namespace vireo

// Propagates the error of a Result-returning expression, else moves its value
// into `target`: a declaration (`VIREO_TRY(auto x, f(c));`) or an lvalue
// (`VIREO_TRY(p.pat, f(c));`). It is several statements, so never the body
// of an unbraced `if` or loop; use VIREO_CHECK there.
#define VIREO_TRY(target, expr)                                                             \
  auto VIREO_TRY_NAME_(__LINE__) = (expr);                                                  \
  if (!VIREO_TRY_NAME_(__LINE__).ok_) return VIREO_TRY_FAILURE_(VIREO_TRY_NAME_(__LINE__)); \
  target = static_cast<typename decltype(VIREO_TRY_NAME_(__LINE__))::value_type&&>(         \
      VIREO_TRY_NAME_(__LINE__).value_)

// Propagates the error of a Result-returning expression; drops its value.
#define VIREO_CHECK(expr)                                                         \
  do {                                                                            \
    auto vireo_check_result_ = (expr);                                            \
    if (!vireo_check_result_.ok_) return VIREO_TRY_FAILURE_(vireo_check_result_); \
  } while (0)

// The error of the failed Result `r`, on its way to the caller's Result.
#define VIREO_TRY_FAILURE_(r) \
  ::vireo::result_detail::Failure<typename decltype(r)::error_type>((r).error_)
#define VIREO_TRY_NAME_(line) VIREO_TRY_JOIN_(vireo_try_result_, line)
#define VIREO_TRY_JOIN_(a, b) a##b
