#include "src/entry/configuration.hpp"

#include "host/base/string.hpp"
#include "src/entry/literal_readers.hpp"
#include "src/messages.hpp"

namespace vireo::entry {
namespace {

Failed set_twice(Str field, Span span) {
  return fail_at(span, Message::set_twice, {{"field", field}});
}

// A string's value as `T::from_str` reads it into `out`; the message of a
// text it refuses becomes the error at the literal.
template <class T>
Result<Unit> read_named(const Lit& value, Span span, Str field, T& out) {
  String text;
  VIREO_CHECK(parse_string(value, span, field, text));
  Result<T, String> named = T::from_str(text);
  if (!named.ok()) return fail_at(span, vireo::move(named).error());
  out = *named;
  return Unit{};
}

// What build refuses, at `at`, naming the macro where the message has a
// hole for it (the feature messages have none, which then fills nothing).
VIREO_ERROR_PATH Failed refused(Span at, Message id, Str macro_name) {
  return fail_at(at, id, {{"macro_name", macro_name}});
}

}  // namespace

// A repeated option fails before its literal is read, so `flavor = 5`
// after a flavour reports the repetition, not the kind.
Result<Unit> Configuration::set_flavor(const Lit& value, Span span) {
  if (flavor_set_) return set_twice("flavor", span);
  VIREO_CHECK(read_named(value, span, "flavor", set_.flavor));
  flavor_set_ = true;
  return Unit{};
}

Result<Unit> Configuration::set_worker_threads(const Lit& value, Span span) {
  if (set_.worker_threads) return set_twice("worker_threads", span);
  uint64_t count = 0;
  VIREO_CHECK(parse_int(value, span, "worker_threads", count));
  if (count == 0) return fail_at(span, Message::worker_threads_zero);
  set_.worker_threads = count;
  worker_threads_span_ = span;
  return Unit{};
}

Result<Unit> Configuration::set_start_paused(const Lit& value, Span span) {
  if (set_.start_paused) return set_twice("start_paused", span);
  bool paused = false;
  VIREO_CHECK(parse_bool(value, span, "start_paused", paused));
  set_.start_paused = paused;
  start_paused_span_ = span;
  return Unit{};
}

Result<Unit> Configuration::set_crate_name(const Lit& value, Span span) {
  if (set_.crate_name) return set_twice("crate", span);
  return parse_path(value, span, "crate", set_.crate_name);
}

Result<Unit> Configuration::set_unhandled_panic(const Lit& value, Span span) {
  if (set_.unhandled_panic) return set_twice("unhandled_panic", span);
  UnhandledPanic behavior = UnhandledPanic::Ignore;
  VIREO_CHECK(read_named(value, span, "unhandled_panic", behavior));
  set_.unhandled_panic = behavior;
  unhandled_panic_span_ = span;
  return Unit{};
}

// Only the multi-threaded flavour takes a worker count, and it needs the
// runtime library's multi-threaded feature whether or not a count is given;
// the checks go in this order, the first failure ending the build.
Result<Unit> Configuration::build(FinalConfig& out) && {
  RuntimeFlavor flavor = flavor_set_ ? set_.flavor : default_flavor_;
  bool multi_thread = flavor == RuntimeFlavor::MultiThread;
  Str name = macro_name();
  if (!multi_thread && set_.worker_threads) {
    return refused(worker_threads_span_, Message::worker_threads_needs_multi_thread, name);
  }
  if (multi_thread && !rt_multi_thread_) {
    return refused(
        Span::call_site(),
        flavor_set_ ? Message::multi_thread_needs_feature : Message::default_flavor_needs_feature,
        name);
  }
  if (multi_thread && set_.start_paused) {
    return refused(start_paused_span_, Message::start_paused_needs_current_thread, name);
  }
  if (multi_thread && set_.unhandled_panic) {
    return refused(unhandled_panic_span_, Message::unhandled_panic_needs_current_thread, name);
  }
  out = vireo::move(set_);
  out.flavor = flavor;
  return Unit{};
}

}  // namespace vireo::entry
