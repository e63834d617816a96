// The output enum and mask type of a `select!` with a given number of
// branches.
#pragma once

#include "host/boundary/expansion.hpp"

namespace vireo::select {

Expansion declare_output_enum(const TokenStream& input);

}  // namespace vireo::select
