// The select output enum on any input: the two declarations at the call
// site, or a failed expansion with one of its two messages.
#include "fuzz/entry_fuzz.hpp"

namespace {

void enum_or_known_failure(const vireo::standalone::Expanded& out) {
  if (!out.failed) return vireo::fuzz::check_call_site_only(out.tokens);
  if (out.message != "unexpected macro input" && out.message != "up to 64 branches supported") {
    vireo::fuzz::broken("unknown failure", out.message);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return vireo::fuzz::fuzz_function(vireo_select_priv_declare_output_enum,
                                    &vireo::fuzz::TreeGen::branches,
                                    {.extra = enum_or_known_failure}, data, size);
}
