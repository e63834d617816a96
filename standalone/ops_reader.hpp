// An entry's answer, the ops of a VireoResult, back into trees, with the
// checks and the messages of the compiler adapter (src/adapter.rs): a bad op
// fails the expansion with a message instead of crashing the host. Both
// standalone hosts read through it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/boundary/abi.h"
#include "host/tokens/token.hpp"
#include "standalone/standalone_host.hpp"

namespace vireo::standalone {

// What a host knows of the ids it handed to the core.
struct HostTrees {
  size_t spans = 1;  // span ids below this are the host's (0: the call site)
  size_t trees = 0;  // handles below this are the host's
  // The host's tree `handle`, at `span`.
  const void* ctx = nullptr;
  TokenTree (*tree)(const void* ctx, uint32_t handle, Span span) = nullptr;
};

// The expansion in `result`: its trees, the core's failure, or the
// adapter's message for ops the compiler would refuse. Does not release
// `result`.
Expanded read_ops(const VireoResult& result, const HostTrees& host);

}  // namespace vireo::standalone
