// The one shape of every fallible operation: a value, or one SyntaxError.
#pragma once

#include <utility>
#include <variant>

#include "host/syntax/error.hpp"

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

// Propagates the error of a Result-returning expression, else yields its value.
#define VIREO_TRY(expr)                                                       \
  ({                                                                          \
    auto vireo_try_result_ = (expr);                                          \
    if (!vireo_try_result_.ok()) return std::move(vireo_try_result_).error(); \
    std::move(vireo_try_result_).value();                                     \
  })
