// Reads the attribute's argument list into a validated FinalConfig.
#pragma once

#include "host/base/vec.hpp"
#include "host/syntax/meta.hpp"
#include "host/tokens/result.hpp"
#include "src/entry/final_config.hpp"
#include "src/entry/item_fn.hpp"

namespace vireo::entry {

// Checks that `input` is async, feeds each `key = literal` to the
// accumulator in the order written and builds it. The first failure is the
// result; nothing after it is looked at.
Result<Unit> build_config(const ItemFn& input, Vec<Meta> args, bool is_test, bool rt_multi_thread,
                          FinalConfig& out);

}  // namespace vireo::entry
