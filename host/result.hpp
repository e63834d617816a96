// The one shape of every fallible operation: a value, or one error. Readers
// fail with a SyntaxError; the lexer, inside, with its own LexError.
#pragma once

#include <new>
#include <type_traits>
#include <utility>

#include "host/error.hpp"

namespace vireo {

// A tagged union rather than std::variant: every reader returns one, and the
// variant's generic machinery cost more to compile than the readers did.
template <class T, class E = SyntaxError>
class [[nodiscard]] Result {
 public:
  Result(T value) : ok_(true) { ::new (&value_) T(std::move(value)); }
  Result(E error) : ok_(false) { ::new (&error_) E(std::move(error)); }
  Result(Result&& other) noexcept(nothrow_move) : ok_(other.ok_) {
    if (ok_) {
      ::new (&value_) T(std::move(other.value_));
    } else {
      ::new (&error_) E(std::move(other.error_));
    }
  }
  Result(const Result& other) : ok_(other.ok_) {
    if (ok_) {
      ::new (&value_) T(other.value_);
    } else {
      ::new (&error_) E(other.error_);
    }
  }
  Result& operator=(Result other) {
    this->~Result();
    ::new (this) Result(std::move(other));
    return *this;
  }
  ~Result() {
    if (ok_) {
      value_.~T();
    } else {
      error_.~E();
    }
  }

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }

  T& value() & { return value_; }
  const T& value() const& { return value_; }
  T&& value() && { return std::move(value_); }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }
  T& operator*() & { return value_; }
  const T& operator*() const& { return value_; }

  const E& error() const& { return error_; }
  E&& error() && { return std::move(error_); }

 private:
  static constexpr bool nothrow_move =
      std::is_nothrow_move_constructible_v<T> && std::is_nothrow_move_constructible_v<E>;

  union {
    T value_;
    E error_;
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
  if (!VIREO_TRY_NAME_(__LINE__).ok()) return std::move(VIREO_TRY_NAME_(__LINE__)).error(); \
  target = std::move(VIREO_TRY_NAME_(__LINE__)).value()

// Propagates the error of a Result-returning expression; drops its value.
#define VIREO_CHECK(expr)                                                         \
  do {                                                                            \
    auto vireo_check_result_ = (expr);                                            \
    if (!vireo_check_result_.ok()) return std::move(vireo_check_result_).error(); \
  } while (0)

#define VIREO_TRY_NAME_(line) VIREO_TRY_JOIN_(vireo_try_result_, line)
#define VIREO_TRY_JOIN_(a, b) a##b
