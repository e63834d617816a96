// The out-of-line halves of Result's error box (result.hpp), for the one
// unit of each error type that instantiates them: VIREO_RESULT_ERROR(E).
#pragma once

#include "host/base/arena.hpp"
#include "host/base/move.hpp"

#include "host/tokens/result.hpp"

namespace vireo::result_detail {

template <class E>
E* box_error(E&& error) {
  return arena_new<E>(vireo::move(error));
}

template <class E>
E* copy_error(const E& error) {
  return arena_new<E>(error);
}

}  // namespace vireo::result_detail

#define VIREO_RESULT_ERROR(E)                                 \
  template E* vireo::result_detail::box_error<E>(E && error); \
  template E* vireo::result_detail::copy_error<E>(const E& error);
