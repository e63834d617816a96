// Lower-casing of argument keys: `Flavor` and `WORKER_THREADS` name the
// options `flavor` and `worker_threads`; an unknown key is reported lower.
#pragma once

#include "host/base/str.hpp"
#include "host/base/string.hpp"

namespace vireo::entry {

// The full lower case of `text` (valid UTF-8, as identifiers are): the
// one-character mappings, `İ` to `i` and a combining dot, and a `Σ` that
// ends a word to `ς`.
String to_lower(Str text);

}  // namespace vireo::entry
