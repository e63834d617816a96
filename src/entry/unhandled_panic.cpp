/*
 * Maps an option's text to one of two behaviours, and writes a behaviour back as a path under the
 * given crate path.
 */
#include "src/entry/unhandled_panic.hpp"

#include "host/quote/quote.hpp"
#include "src/messages.hpp"

namespace vireo::entry {

Result<UnhandledPanic, String> UnhandledPanic::from_str(Str text) {
  if (text == "ignore") return UnhandledPanic(Ignore);
  if (text == "shutdown_runtime") return UnhandledPanic(ShutdownRuntime);
  // Case counts, so `Ignore` ends up here too.
  return fill_message(Message::unhandled_panic_unknown, {{"text", text}});
}

TokenStream UnhandledPanic::into_tokens(const TokenStream& crate_path) const {
  Quote q(Span::call_site());
  // Any value but Ignore is written as ShutdownRuntime; a third enumerator would need its own
  // branch.
  q.code(value == Ignore ? Template("#crate::runtime::UnhandledPanic::Ignore")
                         : Template("#crate::runtime::UnhandledPanic::ShutdownRuntime"),
         {{"crate", crate_path}});
  return vireo::move(q).take();
}

}  // namespace vireo::entry
