// The validated runtime configuration that the emitter works from.
#pragma once

#include <cstdint>

#include "host/base/option.hpp"
#include "host/syntax/path.hpp"
#include "src/entry/runtime_flavor.hpp"
#include "src/entry/unhandled_panic.hpp"

namespace vireo::entry {

struct FinalConfig {
  RuntimeFlavor flavor = RuntimeFlavor::CurrentThread;
  Option<uint64_t> worker_threads;         // never 0; MultiThread only
  Option<bool> start_paused;               // CurrentThread or Local only
  Option<Path> crate_name;                 // tokens at their string literal's span
  Option<UnhandledPanic> unhandled_panic;  // CurrentThread or Local only
};

// The drivers' configuration once a check or an argument has failed: a
// current-thread runtime with nothing set. A constant of an empty type that
// converts, because FinalConfig owns a path and the core keeps no globals
// that need constructing.
inline constexpr struct FallbackConfig {
  operator FinalConfig() const { return FinalConfig{}; }
} FALLBACK_CONFIG{};

}  // namespace vireo::entry
