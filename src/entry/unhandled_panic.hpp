// What the runtime does when a spawned task panics.
#pragma once

#include "host/base/str.hpp"
#include "host/base/string.hpp"
#include "host/tokens/result.hpp"

#include "host/tokens/token.hpp"

namespace vireo::entry {

struct UnhandledPanic {
  enum Value { Ignore, ShutdownRuntime };
  Value value;

  constexpr UnhandledPanic(Value v) : value(v) {}
  friend constexpr bool operator==(UnhandledPanic, UnhandledPanic) = default;

  // The behaviour written as `text` (compared exactly), or the message.
  static Result<UnhandledPanic, String> from_str(Str text);

  // `{crate}::runtime::UnhandledPanic::Ignore`: `crate_path` keeps its
  // spans, the rest is at the call site.
  TokenStream into_tokens(const TokenStream& crate_path) const;
};

}  // namespace vireo::entry
