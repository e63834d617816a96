// The runtime flavours a `main` or `test` attribute can ask for.
#pragma once

#include "host/base/str.hpp"
#include "host/base/string.hpp"
#include "host/tokens/result.hpp"

namespace vireo::entry {

struct RuntimeFlavor {
  enum Value { CurrentThread, MultiThread, Local };
  Value value;

  constexpr RuntimeFlavor(Value v) : value(v) {}
  friend constexpr bool operator==(RuntimeFlavor, RuntimeFlavor) = default;

  // The flavour written as `text` (compared exactly), or the message that
  // tells the user what to write instead.
  static Result<RuntimeFlavor, String> from_str(Str text);
};

}  // namespace vireo::entry
