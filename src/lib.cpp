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
using Helper = Expansion (*)(const TokenStream& input);

// The rows of one kind share one body, so that the entry wrapper is
// compiled once per kind rather than once per row.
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

VIREO_OUT_OF_LINE void function_entry(const VireoHost* host, VireoInStream input, VireoResult* out,
                                      Helper helper) {
  run_entry(out, [&] { return helper(from_host(host, input)); });
}

Expansion clean_pattern_expansion(const TokenStream& input) {
  return Expansion(select::clean_pattern_macro(input));
}

}  // namespace
}  // namespace vireo

using vireo::attribute_entry;
using vireo::fail_entry;
using vireo::function_entry;
using vireo::Message;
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
  function_entry(host, input, out, vireo::select::declare_output_enum);
}

void vireo_select_priv_clean_pattern(const VireoHost* host, VireoInStream input, VireoResult* out) {
  function_entry(host, input, out, vireo::clean_pattern_expansion);
}

}  // extern "C"
