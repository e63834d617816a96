// The `use` and `extern crate ... as` items of a file, as bindings of names
// to paths, so that an entry imported by name is found where it is used:
//
//   use vireo::main;   use vireo::test as vtest;   use vireo::{self as rt, main};
//       ^~~~~~~~~~~        ^~~~~~~~~~~~~~~~~~~~        ^~~~~~~~~~~~~~~~~~~~~~~~~~~
//   (main, vireo::main) (vtest, vireo::test)        (rt, vireo), (main, vireo::main)
//
// The scope is the whole file, at any level: close enough for reading an
// expansion, and a name it cannot resolve is reported, not dropped.
#pragma once

#include <string>
#include <vector>

#include "host/tokens/token.hpp"
#include "tools/expand/bindings.hpp"
#include "tools/expand/walk.hpp"

namespace vireo::expand {

struct UseBinding {
  std::vector<std::string> name;    // empty for a glob: `use vireo::*;`
  std::vector<std::string> target;  // the path, leading `::` dropped
};

// Every binding of `tokens`, in the order of the file.
std::vector<UseBinding> use_bindings(const TokenStream& tokens, const GroupLoader& load);

// The file's `use` items applied to `bindings`, so `#[main]` and `#[vtest]`
// name entries where the file imports them.
void bind_uses(const TokenStream& tokens, const GroupLoader& load, Bindings& bindings);

}  // namespace vireo::expand
