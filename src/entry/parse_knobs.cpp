#include "src/entry/parse_knobs.hpp"

#include "host/quote/quote.hpp"
#include "src/entry/runtime_emitter.hpp"
#include "src/messages.hpp"

namespace vireo::entry {
namespace {

TokenStream test_marker() {
  Quote q(Span::call_site());
  return vireo::move(q.code("#[::core::prelude::v1::test]")).take();
}

// let body = async { stmts };   and for tests, pinned behind a trait object:
// vireo::pin!(body); let body: ::core::pin::Pin< &mut dyn Future<Output = T>> = body;
void bind_future(Quote& q, const ItemFn& input, bool is_test, const TokenStream& crate,
                 const TokenTree& body) {
  TokenStream block;
  to_tokens(block, input.body());
  q.code("let #body = async #block;", {{"body", body}, {"block", block}});
  if (!is_test) return;
  TokenTree unit = TokenTree::group(Delimiter::Parenthesis, {}, Span::call_site());
  QuoteArg output =
      input.sig.output ? QuoteArg("output", input.sig.output->tokens) : QuoteArg("output", unit);
  q.code(
      "#crate::pin!(#body); let #body: ::core::pin::Pin< &mut dyn "
      "::core::future::Future<Output = #output>> = #body;",
      {{"crate", crate}, {"body", body}, output});
}

// #[cfg(not(vireo_unstable))] compile_error!("..."); then the two blocks,
// exactly one of which is compiled: the runtime when every check holds,
// else the fallback next to the guards' compile errors.
void last_block(Quote& q, const Checks& checks, const TokenStream& runtime, Span end) {
  q.at(Span::call_site());
  for (size_t i = 0; i < checks.size; ++i) {
    TokenTree text = TokenTree::string_literal(checks.messages[i], Span::call_site());
    q.code("#[cfg(not(#check))] compile_error!(#message);",
           {{"check", checks.conditions[i]}, {"message", text}});
  }
  Quote all(end);
  for (size_t i = 0; i < checks.size; ++i) {
    if (i > 0) all.punct(",");
    all.append(checks.conditions[i]);
  }
  TokenTree fell_through =
      TokenTree::string_literal(message_text(Message::fell_through_checks), end);
  q.at(end).code(
      "#[cfg(all(#checks))] #[allow(clippy::expect_used, clippy::diverging_sub_expression, "
      "clippy::needless_return, clippy::unwrap_in_result)] { return #runtime; } "
      "#[cfg(not(all(#checks)))] { panic!(#message) }",
      {{"checks", all.stream()}, {"runtime", runtime}, {"message", fell_through}});
}

}  // namespace

// The body's two halves, the binding and the last block, are written into
// one stream, which into_tokens closes as it is.
TokenStream parse_knobs(ItemFn&& input, bool is_test, const FinalConfig& config) {
  input.sig.async_token.reset();
  AnchorSpans spans = anchor_spans(input.stmts);
  TokenStream crate = crate_path(config, spans.start);
  Checks checks;
  TokenStream runtime = runtime_expression(config, crate, spans, checks);
  TokenTree body = TokenTree::borrowed_ident("body", Span::call_site());
  Quote q(Span::call_site());
  bind_future(q, input, is_test, crate, body);
  last_block(q, checks, runtime, spans.end);
  return vireo::move(input).into_tokens(is_test ? test_marker() : TokenStream(),
                                        vireo::move(q).take(), TokenStream());
}

}  // namespace vireo::entry
