// The runtime-building expression that ends a rewritten entry function:
//
//   vireo::runtime::Builder::new_current_thread().enable_all().build()
//       .expect("Failed building the Runtime").block_on(body)
//
// The constructor and option calls are reported at the first token of the
// body's last statement, `expect` and `block_on` at its last, so that
// diagnostics about the runtime point into the user's function.
#pragma once

#include "host/base/slice.hpp"
#include "host/base/str.hpp"
#include "host/base/vec.hpp"
#include "host/tokens/token.hpp"
#include "src/entry/final_config.hpp"

namespace vireo::entry {

struct AnchorSpans {
  Span start;
  Span end;
};

// From the first and last top-level trees of the last statement; the call
// site when there is none.
AnchorSpans anchor_spans(const Vec<Slice<const TokenTree>>& stmts);

// The configured path, else `vireo` at `start`.
TokenStream crate_path(const FinalConfig& config, Span start);

// The flavour's constructor, then each option that is set, in a fixed order.
TokenStream builder_chain(const FinalConfig& config, const TokenStream& crate_path, Span start);

// cfg predicates that must hold where the function is compiled, each with
// the compile error that explains a failed one. Held in place: a flavour
// needs at most one (only the local flavour has one), and build_call adds it.
struct Checks {
  static constexpr size_t capacity = 1;
  TokenStream conditions[capacity];
  Str messages[capacity];
  size_t size = 0;

  Slice<const TokenStream> all_conditions() const { return {conditions, conditions + size}; }
};

// `build()`, or `build_local(Default::default())` with its check.
TokenStream build_call(RuntimeFlavor flavor, Span start, Checks& checks);

// `{chain}.enable_all().{build}.expect(...).block_on(body)`.
TokenStream runtime_expression(const TokenStream& chain, const TokenStream& build, Span end);

}  // namespace vireo::entry
