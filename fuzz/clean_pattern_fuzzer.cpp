// The select pattern cleaning on any input: it never fails, keeps spans, and
// a cleaned pattern cleans to itself.
#include "fuzz/entry_fuzz.hpp"

namespace {

void never_fails(const vireo::standalone::Expanded& out) {
  if (out.failed) vireo::fuzz::broken("pattern cleaning failed", out.message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return vireo::fuzz::fuzz_function(vireo_select_priv_clean_pattern, &vireo::fuzz::TreeGen::pattern,
                                    {.idempotent = true, .extra = never_fails}, data, size);
}
