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
// site when there is none. Inline, as the few steps of parse_knobs that
// are this small: each function of its own costs the compile more than
// its code.
//
// let v = f(x);       v
// ^~~       ^~^       ^ start and end: only the top level is looked at.
inline AnchorSpans anchor_spans(const Vec<Slice<const TokenTree>>& stmts) {
  if (stmts.empty() || stmts.back().empty()) return {Span::call_site(), Span::call_site()};
  Slice<const TokenTree> last = stmts.back();
  return {last.front().span, last.back().span};
}

// The configured path, else `vireo` at `start`.
inline TokenStream crate_path(const FinalConfig& config, Span start) {
  if (config.crate_name) return config.crate_name->tokens;
  return TokenStream({TokenTree::borrowed_ident("vireo", start)});
}

// cfg predicates that must hold where the function is compiled, each with
// the compile error that explains a failed one. Held in place: a flavour
// needs at most one (only the local flavour has one), and
// runtime_expression adds it.
struct Checks {
  static constexpr size_t capacity = 1;
  TokenStream conditions[capacity];
  Str messages[capacity];
  size_t size = 0;
};

// `{chain}.enable_all().{build}.expect(...).block_on(body)`: the builder
// chain, the flavour's constructor and each option that is set, in a fixed
// order; `build()`, or `build_local(Default::default())` with its check
// added to `checks`.
TokenStream runtime_expression(const FinalConfig& config, const TokenStream& crate_path,
                               AnchorSpans spans, Checks& checks);

}  // namespace vireo::entry
