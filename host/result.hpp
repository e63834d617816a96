// The one shape of every fallible operation: a value, or one SyntaxError.
#pragma once

#include <utility>
#include <variant>

#include "host/error.hpp"

namespace vireo {

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  Result(SyntaxError error) : v_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const SyntaxError& error() const& { return std::get<1>(v_); }
  SyntaxError&& error() && { return std::get<1>(std::move(v_)); }

 private:
  std::variant<T, SyntaxError> v_;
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
