#include "src/entry/configuration.hpp"

#include "host/base/string.hpp"
#include "src/entry/literal_readers.hpp"
#include "src/messages.hpp"

namespace vireo::entry {
namespace {

Failed set_twice(Str field, Span span) {
  return fail_at(span, Message::set_twice, {{"field", field}});
}

// A from_str result: the value, or its message as an error at the literal.
template <class T>
Result<T> at_literal(Result<T, String> parsed, Span span) {
  if (!parsed.ok()) return fail_at(span, vireo::move(parsed).error());
  return vireo::move(parsed).value();
}

}  // namespace

Configuration::Configuration(bool is_test, bool rt_multi_thread)
    : rt_multi_thread_(rt_multi_thread),
      is_test_(is_test),
      default_flavor_(is_test ? RuntimeFlavor::CurrentThread : RuntimeFlavor::MultiThread) {}

Str Configuration::macro_name() const { return is_test_ ? "vireo::test" : "vireo::main"; }

// A repeated option fails before its literal is read, so `flavor = 5`
// after a flavour reports the repetition, not the kind.
Result<Unit> Configuration::set_flavor(const Lit& value, Span span) {
  if (flavor_) return set_twice("flavor", span);
  VIREO_TRY(String text, parse_string(value, span, "flavor"));
  VIREO_TRY(flavor_, at_literal(RuntimeFlavor::from_str(text), span));
  return Unit{};
}

Result<Unit> Configuration::set_worker_threads(const Lit& value, Span span) {
  if (worker_threads_) return set_twice("worker_threads", span);
  VIREO_TRY(uint64_t count, parse_int(value, span, "worker_threads"));
  if (count == 0) return fail_at(span, Message::worker_threads_zero);
  worker_threads_ = Spanned<uint64_t>{count, span};
  return Unit{};
}

Result<Unit> Configuration::set_start_paused(const Lit& value, Span span) {
  if (start_paused_) return set_twice("start_paused", span);
  VIREO_TRY(bool paused, parse_bool(value, span, "start_paused"));
  start_paused_ = Spanned<bool>{paused, span};
  return Unit{};
}

Result<Unit> Configuration::set_crate_name(const Lit& value, Span span) {
  if (crate_name_) return set_twice("crate", span);
  VIREO_TRY(crate_name_, parse_path(value, span, "crate"));
  return Unit{};
}

Result<Unit> Configuration::set_unhandled_panic(const Lit& value, Span span) {
  if (unhandled_panic_) return set_twice("unhandled_panic", span);
  VIREO_TRY(String text, parse_string(value, span, "unhandled_panic"));
  VIREO_TRY(UnhandledPanic behavior, at_literal(UnhandledPanic::from_str(text), span));
  unhandled_panic_ = Spanned<UnhandledPanic>{behavior, span};
  return Unit{};
}

// Only the multi-threaded flavour takes a worker count, and it needs the
// runtime library's multi-threaded feature whether or not a count is given;
// the checks go in this order, the first failure ending the build.
Result<FinalConfig> Configuration::build() const {
  RuntimeFlavor flavor = flavor_.value_or(default_flavor_);
  bool multi_thread = flavor == RuntimeFlavor::MultiThread;
  if (!multi_thread && worker_threads_) {
    return fail_at(worker_threads_->span, Message::worker_threads_needs_multi_thread,
                   {{"macro_name", macro_name()}});
  }
  if (multi_thread && !rt_multi_thread_) {
    return fail_at(Span::call_site(), flavor_ ? Message::multi_thread_needs_feature
                                              : Message::default_flavor_needs_feature);
  }
  if (multi_thread && start_paused_) {
    return fail_at(start_paused_->span, Message::start_paused_needs_current_thread,
                   {{"macro_name", macro_name()}});
  }
  if (multi_thread && unhandled_panic_) {
    return fail_at(unhandled_panic_->span, Message::unhandled_panic_needs_current_thread,
                   {{"macro_name", macro_name()}});
  }
  FinalConfig config;
  config.flavor = flavor;
  if (worker_threads_) config.worker_threads = worker_threads_->value;
  if (start_paused_) config.start_paused = start_paused_->value;
  if (unhandled_panic_) config.unhandled_panic = unhandled_panic_->value;
  config.crate_name = crate_name_;
  return config;
}

}  // namespace vireo::entry
