// The `impl` blocks of a file, named for their type, so that an item path
// reaches a method: `tests::Helper::in_impl`.
//
//   impl<T: Clone> fmt::Display for Wrapper<T> where T: Send { ... }
//                                   ^~~~~~~ the name
#pragma once

#include <string>
#include <vector>

#include "host/tokens/token.hpp"
#include "standalone/standalone_host.hpp"
#include "tools/expand/expander.hpp"

namespace vireo::expand {

struct ImplScope {
  std::string name;
  Range range;  // from `impl` to its `}`
};

// Every `impl` block of the file, at any depth, in the order of the file.
std::vector<ImplScope> impl_scopes(const TokenStream& tokens, standalone::Host& host);

}  // namespace vireo::expand
