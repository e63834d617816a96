// The #[vireo::test] entry for a runtime built without any runtime: one fixed
// error whatever it is given.
#include "fuzz/fixed_error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return vireo::fuzz::fuzz_attribute(
      vireo_test_fail,
      vireo::fuzz::fixed_error("The #[vireo::test] macro requires rt or rt-multi-thread."), data,
      size);
}
