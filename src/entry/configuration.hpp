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

// A value and the span of the literal it came from, for the errors of build.
template <class T>
struct Spanned {
  T value;
  Span span;
};

class Configuration {
 public:
  Configuration(bool is_test, bool rt_multi_thread);

  // "vireo::test" or "vireo::main", as messages name the attribute.
  Str macro_name() const;

  Result<Unit> set_flavor(const Lit& value, Span span);
  Result<Unit> set_worker_threads(const Lit& value, Span span);
  Result<Unit> set_start_paused(const Lit& value, Span span);
  Result<Unit> set_crate_name(const Lit& value, Span span);
  Result<Unit> set_unhandled_panic(const Lit& value, Span span);

  Result<FinalConfig> build() const;

 private:
  bool rt_multi_thread_;
  bool is_test_;
  RuntimeFlavor default_flavor_;
  Option<RuntimeFlavor> flavor_;
  Option<Spanned<uint64_t>> worker_threads_;
  Option<Spanned<bool>> start_paused_;
  Option<Path> crate_name_;
  Option<Spanned<UnhandledPanic>> unhandled_panic_;
};

}  // namespace vireo::entry
