// The core's side of the C ABI, both ways: host records in as trees whose
// groups load lazily, the answer out as ops, and the wrapper that every
// exported entry runs in, so that nothing but a VireoResult ever leaves the
// core. Nothing else in the core sees host/boundary/abi.h.
#pragma once

#include "host/base/arena.hpp"
#include "host/boundary/abi.h"
#include "host/boundary/expansion.hpp"
#include "host/tokens/token.hpp"

namespace vireo {

// Turns host records into trees whose groups load lazily from `source`,
// which must outlive them.
TokenStream from_host(const VireoHost* source, VireoInStream stream);

// Writes `expansion` into `out`, which then owns `arena`, where the
// expansion lives. A host token goes back by handle; anything the core made
// goes back as ops for the host to build.
void deliver(const Expansion& expansion, Arena* arena, VireoResult* out);

// Runs one expansion in an arena of its own and delivers it; any exception
// becomes a failed expansion with a clear message instead of reaching the
// compiler.
template <class Expand>
void run_entry(VireoResult* out, Expand&& expand) noexcept;

// Out-of-line part of run_entry: frees `arena` (if made) and gives the
// message for the exception in flight.
void deliver_current_exception(Arena* arena, VireoResult* out) noexcept;

// Frees what the result holds: the arena of its call.
void release(VireoResult* result) noexcept;

template <class Expand>
void run_entry(VireoResult* out, Expand&& expand) noexcept {
  *out = VireoResult{};
  Arena* arena = nullptr;
  try {
    arena = Arena::make();
    UseArena use(arena);
    deliver(expand(), arena, out);
  } catch (...) {
    deliver_current_exception(arena, out);
  }
}

}  // namespace vireo
