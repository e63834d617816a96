// The accumulator of one invocation's runtime options. Each setter takes one
// argument's literal (its own, which it only reads) and its span, refuses an
// option given twice, reads and checks the value; `build` then picks the
// flavour and refuses the options the flavour does not allow.
#pragma once

#include <cstdint>

#include "host/base/option.hpp"
#include "host/base/str.hpp"
#include "host/syntax/literal.hpp"
#include "host/syntax/path.hpp"
#include "host/tokens/result.hpp"
#include "src/entry/final_config.hpp"

namespace vireo::entry {

class Configuration {
 public:
  Configuration(bool is_test, bool rt_multi_thread)
      : rt_multi_thread_(rt_multi_thread),
        is_test_(is_test),
        default_flavor_(is_test ? RuntimeFlavor::CurrentThread : RuntimeFlavor::MultiThread) {}

  // "vireo::test" or "vireo::main", as messages name the attribute.
  Str macro_name() const { return is_test_ ? "vireo::test" : "vireo::main"; }

  Result<Unit> set_flavor(const Lit& value, Span span);
  Result<Unit> set_worker_threads(const Lit& value, Span span);
  Result<Unit> set_start_paused(const Lit& value, Span span);
  Result<Unit> set_crate_name(const Lit& value, Span span);
  Result<Unit> set_unhandled_panic(const Lit& value, Span span);

  // Gives up what the setters stored: the path moves, not copied.
  Result<Unit> build(FinalConfig& out) &&;

 private:
  bool rt_multi_thread_;
  bool is_test_;
  bool flavor_set_ = false;
  RuntimeFlavor default_flavor_;
  // What the setters stored, in the form build gives it; the flavour counts
  // only when `flavor_set_`. The same option types as the result's, so that
  // no others are made for the accumulator.
  FinalConfig set_;
  // Where the literals of the options that build may refuse were.
  Span worker_threads_span_;
  Span start_paused_span_;
  Span unhandled_panic_span_;
};

}  // namespace vireo::entry
