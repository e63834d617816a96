// The drivers of the `main` and `test` attributes. Once the function has
// been read, the output is always a rewritten function: after a failed check
// or argument it is written with FALLBACK_CONFIG and the one error follows.
// Only an unreadable item comes back as it was.
#include "src/entry/drivers.hpp"

#include "host/syntax/meta.hpp"
#include "src/entry/build_config.hpp"
#include "src/entry/parse_knobs.hpp"
#include "src/entry/test_attribute.hpp"
#include "src/entry/token_stream_with_error.hpp"
#include "src/messages.hpp"

namespace vireo::entry {
namespace {

// A function named `main` takes no parameters; any other name may.
Result<Unit> main_check(const ItemFn& input) {
  const Signature& sig = input.sig;
  if (!sig.ident.is_ident("main") || (sig.params.empty() && !sig.variadic)) return Unit{};
  return fail_at(sig.ident.span, Message::main_with_arguments);
}

// A test attribute already on the function, outer or inner, would run the
// test twice; the error covers the first, in source order (outer ones
// first), from `#` to `]`.
Result<Unit> test_check(const ItemFn& input) {
  for (const Vec<Attribute>* attrs : {&input.outer_attrs, &input.inner_attrs}) {
    for (const Attribute& attr : *attrs) {
      if (is_test_attribute(attr)) {
        return fail_over(attr.pound, attr.brackets, Message::second_test_attribute);
      }
    }
  }
  return Unit{};
}

// The check on the function comes first: its error wins over the arguments'.
Result<Unit> configure(const ItemFn& input, const TokenStream& args, bool is_test,
                       bool rt_multi_thread, FinalConfig& config) {
  VIREO_CHECK(is_test ? test_check(input) : main_check(input));
  Cursor c = Cursor::over(args);
  VIREO_TRY(Vec<Meta> list, read_meta_list(c));
  VIREO_CHECK(expect_end(c));
  return build_config(input, vireo::move(list), is_test, rt_multi_thread, config);
}

TokenStream drive(TokenStream args, TokenStream item, bool is_test, bool rt_multi_thread) {
  // Read as read_all reads, the whole stream, into the function in place.
  ItemFn input;
  Cursor c = Cursor::over(item);
  Result<Unit> read = read_item_fn_into(c, input);
  if (read.ok()) read = expect_end(c);
  if (!read.ok()) return token_stream_with_error(vireo::move(item), vireo::move(read).error());
  // After a failure the function is written with the fallback, which
  // `config` still is: build writes it only when it succeeds.
  FinalConfig config = FALLBACK_CONFIG;
  Result<Unit> configured = configure(input, args, is_test, rt_multi_thread, config);
  TokenStream out = parse_knobs(vireo::move(input), is_test, config);
  if (configured.ok()) return out;
  return token_stream_with_error(vireo::move(out), vireo::move(configured).error());
}

}  // namespace

TokenStream main(TokenStream args, TokenStream item, bool rt_multi_thread) {
  return drive(vireo::move(args), vireo::move(item), false, rt_multi_thread);
}

TokenStream test(TokenStream args, TokenStream item, bool rt_multi_thread) {
  return drive(vireo::move(args), vireo::move(item), true, rt_multi_thread);
}

}  // namespace vireo::entry
