// The eight entries of the macro table (host/boundary/entries.def), in its order.
// Each converts the host's streams, calls the function behind its row and
// delivers the result; run_entry keeps every failure inside the VireoResult.
#include "host/base/out_of_line.hpp"
#include "host/boundary/bridge.hpp"
#include "host/quote/compile_error.hpp"
#include "src/entry/drivers.hpp"
#include "src/messages.hpp"
#include "src/select/clean_pattern.hpp"
#include "src/select/output_enum.hpp"

namespace vireo {
namespace {

using Driver = TokenStream (*)(TokenStream args, TokenStream item, bool rt_multi_thread);

// The four attribute rows share one body, and the two failing rows
// another, so that the entry wrapper is compiled once for each kind rather
// than once per row. The select helpers, whose expansions are the smallest,
// keep theirs, where a call through a pointer would show.
VIREO_OUT_OF_LINE void attribute_entry(const VireoHost* host, VireoInStream args,
                                       VireoInStream item, VireoResult* out, Driver driver,
                                       bool rt_multi_thread) {
  run_entry(out, [&] {
    return Expansion(driver(from_host(host, args), from_host(host, item), rt_multi_thread));
  });
}

// main_fail and test_fail: one compile error at the call site; the item is
// dropped unread.
VIREO_OUT_OF_LINE void fail_entry(VireoResult* out, Message id) {
  run_entry(out, [id] {
    return Expansion(compile_error(SyntaxError::at(Span::call_site(), message(id))));
  });
}

}  // namespace
}  // namespace vireo

using vireo::attribute_entry;
using vireo::fail_entry;
using vireo::from_host;
using vireo::Message;
using vireo::run_entry;
namespace entry = vireo::entry;

extern "C" {

void vireo_main(const VireoHost* host, VireoInStream args, VireoInStream item, VireoResult* out) {
  attribute_entry(host, args, item, out, entry::main, true);
}

void vireo_main_rt(const VireoHost* host, VireoInStream args, VireoInStream item,
                   VireoResult* out) {
  attribute_entry(host, args, item, out, entry::main, false);
}

void vireo_test(const VireoHost* host, VireoInStream args, VireoInStream item, VireoResult* out) {
  attribute_entry(host, args, item, out, entry::test, true);
}

void vireo_test_rt(const VireoHost* host, VireoInStream args, VireoInStream item,
                   VireoResult* out) {
  attribute_entry(host, args, item, out, entry::test, false);
}

void vireo_main_fail(const VireoHost*, VireoInStream, VireoInStream, VireoResult* out) {
  fail_entry(out, Message::main_requires_rt);
}

void vireo_test_fail(const VireoHost*, VireoInStream, VireoInStream, VireoResult* out) {
  fail_entry(out, Message::test_requires_rt);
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
