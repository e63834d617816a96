// The core's side of the C ABI, both ways: host records in as trees whose
// groups load lazily, the answer out as ops, and the wrapper that every
// exported entry runs in, so that nothing but a VireoResult ever leaves the
// core. Nothing else in the core sees host/abi.h.
#pragma once

#include "host/abi.h"
#include "host/expansion.hpp"
#include "host/token.hpp"

namespace vireo {

// Turns host records into trees whose groups load lazily from `source`,
// which must outlive them.
TokenStream from_host(const VireoHost* source, VireoInStream stream);

// Writes `expansion` into `out`. A host token goes back by handle; anything
// the core made goes back as ops for the host to build.
void deliver(Expansion expansion, VireoResult* out);

// Runs one expansion and delivers it; any exception becomes a failed
// expansion with a clear message instead of reaching the compiler.
template <class Expand>
void run_entry(VireoResult* out, Expand&& expand) noexcept;

// Out-of-line part of run_entry: the message for the exception in flight.
void deliver_current_exception(VireoResult* out) noexcept;

void release(VireoResult* result) noexcept;

template <class Expand>
void run_entry(VireoResult* out, Expand&& expand) noexcept {
  *out = VireoResult{};
  try {
    deliver(expand(), out);
  } catch (...) {
    deliver_current_exception(out);
  }
}

}  // namespace vireo
