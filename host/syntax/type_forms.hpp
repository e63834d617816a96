// Type forms read in files of their own.
#pragma once

#include "host/syntax/readers.hpp"

namespace vireo {

// unsafe extern "C" fn(A, ...) -> R, from its first qualifier.
Result<Unit> read_fn_pointer(Cursor& c);

}  // namespace vireo
