// The eight entries of the macro table (host/boundary/entries.def), in its order.
// Each converts the host's streams, calls the function behind its row and
// delivers the result; run_entry keeps every failure inside the VireoResult.
#include "host/boundary/bridge.hpp"
#include "host/quote/compile_error.hpp"
#include "src/entry/drivers.hpp"
#include "src/messages.hpp"
#include "src/select/clean_pattern.hpp"
#include "src/select/output_enum.hpp"

namespace vireo {
namespace {

// main_fail and test_fail: one compile error at the call site; the item is
// dropped unread.
TokenStream fail_entry(Message id) {
  return compile_error(SyntaxError::at(Span::call_site(), message(id)));
}

}  // namespace
}  // namespace vireo

using vireo::from_host;
using vireo::run_entry;

extern "C" {

void vireo_main(const VireoHost* host, VireoInStream args, VireoInStream item, VireoResult* out) {
  run_entry(out, [&] {
    return vireo::Expansion(vireo::entry::main(from_host(host, args), from_host(host, item), true));
  });
}

void vireo_main_rt(const VireoHost* host, VireoInStream args, VireoInStream item,
                   VireoResult* out) {
  run_entry(out, [&] {
    return vireo::Expansion(
        vireo::entry::main(from_host(host, args), from_host(host, item), false));
  });
}

void vireo_test(const VireoHost* host, VireoInStream args, VireoInStream item, VireoResult* out) {
  run_entry(out, [&] {
    return vireo::Expansion(vireo::entry::test(from_host(host, args), from_host(host, item), true));
  });
}

void vireo_test_rt(const VireoHost* host, VireoInStream args, VireoInStream item,
                   VireoResult* out) {
  run_entry(out, [&] {
    return vireo::Expansion(
        vireo::entry::test(from_host(host, args), from_host(host, item), false));
  });
}

void vireo_main_fail(const VireoHost*, VireoInStream, VireoInStream, VireoResult* out) {
  run_entry(out,
            [] { return vireo::Expansion(vireo::fail_entry(vireo::Message::main_requires_rt)); });
}

void vireo_test_fail(const VireoHost*, VireoInStream, VireoInStream, VireoResult* out) {
  run_entry(out,
            [] { return vireo::Expansion(vireo::fail_entry(vireo::Message::test_requires_rt)); });
}

void vireo_select_priv_declare_output_enum(const VireoHost* host, VireoInStream input,
                                           VireoResult* out) {
  run_entry(out, [&] { return vireo::select::declare_output_enum(from_host(host, input)); });
}

void vireo_select_priv_clean_pattern(const VireoHost* host, VireoInStream input, VireoResult* out) {
  run_entry(out, [&] {
    return vireo::Expansion(vireo::select::clean_pattern_macro(from_host(host, input)));
  });
}

}  // extern "C"
