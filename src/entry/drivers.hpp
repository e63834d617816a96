// The drivers of the `main` and `test` attributes.
#pragma once

#include "host/tokens/error.hpp"
#include "host/tokens/token.hpp"

namespace vireo::entry {

// The output that replaces the item: the rewritten function, followed by one
// compile error when something was wrong. Never fails.
TokenStream main(TokenStream args, TokenStream item, bool rt_multi_thread);
TokenStream test(TokenStream args, TokenStream item, bool rt_multi_thread);

}  // namespace vireo::entry
