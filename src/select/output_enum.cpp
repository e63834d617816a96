// Placeholder until the select helpers land.
#include "src/select/output_enum.hpp"

namespace vireo::select {

Expansion declare_output_enum(const TokenStream&) { return FailedExpansion{"not implemented yet"}; }

}  // namespace vireo::select
