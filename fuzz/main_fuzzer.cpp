// #[vireo::main] with the multi-threaded runtime, on any arguments and item.
#include "fuzz/entry_fuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return vireo::fuzz::fuzz_attribute(vireo_main, {.one_error = true, .never_fails = true}, data,
                                     size);
}
