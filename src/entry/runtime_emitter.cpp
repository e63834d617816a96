#include "src/entry/runtime_emitter.hpp"

#include "host/quote/quote.hpp"
#include "src/messages.hpp"

namespace vireo::entry {

// let v = f(x);       v
// ^~~       ^~^       ^ start and end: only the top level is looked at.
AnchorSpans anchor_spans(const Vec<Slice<const TokenTree>>& stmts) {
  if (stmts.empty() || stmts.back().empty()) return {Span::call_site(), Span::call_site()};
  Slice<const TokenTree> last = stmts.back();
  return {last.front().span, last.back().span};
}

TokenStream crate_path(const FinalConfig& config, Span start) {
  if (config.crate_name) return config.crate_name->tokens;
  return TokenStream({TokenTree::borrowed_ident("vireo", start)});
}

TokenStream builder_chain(const FinalConfig& config, const TokenStream& crate_path, Span start) {
  Quote q(start);
  if (config.flavor == RuntimeFlavor::MultiThread) {
    q.code("#crate::runtime::Builder::new_multi_thread()", {{"crate", crate_path}});
  } else {
    q.code("#crate::runtime::Builder::new_current_thread()", {{"crate", crate_path}});
  }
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
  return vireo::move(q).take();
}

TokenStream build_call(RuntimeFlavor flavor, Span start, Checks& checks) {
  Quote q(start);
  if (flavor != RuntimeFlavor::Local) return vireo::move(q.code("build()")).take();
  checks.conditions[checks.size].push(
      TokenTree::borrowed_ident("vireo_unstable", Span::call_site()));
  checks.messages[checks.size] = message_text(Message::local_needs_unstable);
  ++checks.size;
  return vireo::move(q.code("build_local(Default::default())")).take();
}

// The dot before `#build` stands apart: written together the template
// would make it joint to the `#`.
TokenStream runtime_expression(const TokenStream& chain, const TokenStream& build, Span end) {
  Quote q(end);
  TokenTree failed = TokenTree::string_literal(message_text(Message::runtime_build_failed), end);
  q.code("#rt.enable_all(). #build.expect(#failed).block_on(#body)",
         {{"rt", chain},
          {"build", build},
          {"failed", failed},
          {"body", TokenTree::borrowed_ident("body", Span::call_site())}});
  return vireo::move(q).take();
}

}  // namespace vireo::entry
