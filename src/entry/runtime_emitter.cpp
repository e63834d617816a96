#include "src/entry/runtime_emitter.hpp"

#include "host/quote/quote.hpp"
#include "src/messages.hpp"

namespace vireo::entry {

namespace {

// The builder chain at the start span: the flavour's constructor, then
// each option that is set, in a fixed order, its value at the call site.
void builder_chain(Quote& q, const FinalConfig& config, const TokenStream& crate_path) {
  q.code(config.flavor == RuntimeFlavor::MultiThread
             ? Template("#crate::runtime::Builder::new_multi_thread()")
             : Template("#crate::runtime::Builder::new_current_thread()"),
         {{"crate", crate_path}});
  if (config.worker_threads) {
    TokenTree count = TokenTree::usize_literal(*config.worker_threads, Span::call_site());
    q.code(".worker_threads(#n)", {{"n", count}});
  }
  if (config.start_paused) {
    TokenTree paused =
        TokenTree::borrowed_ident(*config.start_paused ? "true" : "false", Span::call_site());
    q.code(".start_paused(#b)", {{"b", paused}});
  }
  if (config.unhandled_panic) {
    q.code(".unhandled_panic(#v)", {{"v", config.unhandled_panic->into_tokens(crate_path)}});
  }
}

}  // namespace

// The pieces in the order they are written, each at its own span: the
// chain and the build call at the start, the calls around the build call
// at the end, `body` at the call site.
TokenStream runtime_expression(const FinalConfig& config, const TokenStream& crate_path,
                               AnchorSpans spans, Checks& checks) {
  Quote q(spans.start);
  builder_chain(q, config, crate_path);
  q.at(spans.end).code(".enable_all().");
  q.at(spans.start);
  if (config.flavor == RuntimeFlavor::Local) {
    q.code("build_local(Default::default())");
    checks.conditions[checks.size].push(
        TokenTree::borrowed_ident("vireo_unstable", Span::call_site()));
    checks.messages[checks.size] = message_text(Message::local_needs_unstable);
    ++checks.size;
  } else {
    q.code("build()");
  }
  TokenTree failed =
      TokenTree::string_literal(message_text(Message::runtime_build_failed), spans.end);
  q.at(spans.end).code(
      ".expect(#failed).block_on(#body)",
      {{"failed", failed}, {"body", TokenTree::borrowed_ident("body", Span::call_site())}});
  return vireo::move(q).take();
}

}  // namespace vireo::entry
