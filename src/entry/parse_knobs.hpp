// Emits the rewritten function: the annotated `async fn` turned into the
// synchronous function that builds a runtime and blocks on the old body.
// Despite its name it reads nothing: its input is already an ItemFn.
#pragma once

#include "host/tokens/token.hpp"
#include "src/entry/final_config.hpp"
#include "src/entry/item_fn.hpp"

namespace vireo::entry {

// Emits the whole rewritten function, taking `input` over. Never fails: the
// drivers call it with the fallback configuration too, so the function
// survives next to an error.
TokenStream parse_knobs(ItemFn&& input, bool is_test, const FinalConfig& config);

}  // namespace vireo::entry
