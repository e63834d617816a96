#include "src/entry/parse_knobs.hpp"

#include "host/quote/quote.hpp"
#include "src/entry/runtime_emitter.hpp"
#include "src/messages.hpp"

namespace vireo::entry {
namespace {

TokenTree body_ident() { return TokenTree::borrowed_ident("body", Span::call_site()); }

TokenStream test_marker() {
  Quote q(Span::call_site());
  return vireo::move(q.code("#[::core::prelude::v1::test]")).take();
}

// let body = async { stmts };   and for tests, pinned behind a trait object:
// vireo::pin!(body); let body: ::core::pin::Pin< &mut dyn Future<Output = T>> = body;
TokenStream bind_future(const ItemFn& input, bool is_test, const TokenStream& crate) {
  TokenStream block;
  to_tokens(block, input.body());
  Quote q(Span::call_site());
  q.code("let #body = async #block;", {{"body", body_ident()}, {"block", block}});
  if (!is_test) return vireo::move(q).take();
  TokenStream output;
  if (input.sig.output) {
    output = input.sig.output->tokens;
  } else {
    output.push(TokenTree::group(Delimiter::Parenthesis, {}, Span::call_site()));
  }
  q.code(
      "#crate::pin!(#body); let #body: ::core::pin::Pin< &mut dyn "
      "::core::future::Future<Output = #output>> = #body;",
      {{"crate", crate}, {"body", body_ident()}, {"output", output}});
  return vireo::move(q).take();
}

// #[cfg(not(vireo_unstable))] compile_error!("...");
TokenStream check_guards(const Checks& checks) {
  Quote q(Span::call_site());
  for (size_t i = 0; i < checks.conditions.size(); ++i) {
    TokenTree text = TokenTree::string_literal(checks.messages[i], Span::call_site());
    q.code("#[cfg(not(#check))] compile_error!(#message);",
           {{"check", checks.conditions[i]}, {"message", text}});
  }
  return vireo::move(q).take();
}

// Exactly one of the two blocks is compiled: the runtime when every check
// holds, else the fallback next to the guards' compile errors.
TokenStream last_block(const Checks& checks, const TokenStream& runtime, Span end) {
  Quote all(end);
  all.separated(checks.conditions, ",", [](Quote& q, const TokenStream& c) { q.append(c); });
  TokenStream conditions = vireo::move(all).take();
  TokenTree fell_through =
      TokenTree::string_literal(message_text(Message::fell_through_checks), end);
  Quote q(end);
  q.append(check_guards(checks));
  q.code(
      "#[cfg(all(#checks))] #[allow(clippy::expect_used, clippy::diverging_sub_expression, "
      "clippy::needless_return, clippy::unwrap_in_result)] { return #runtime; } "
      "#[cfg(not(all(#checks)))] { panic!(#message) }",
      {{"checks", conditions}, {"runtime", runtime}, {"message", fell_through}});
  return vireo::move(q).take();
}

}  // namespace

TokenStream parse_knobs(ItemFn&& input, bool is_test, const FinalConfig& config) {
  input.sig.async_token.reset();
  AnchorSpans spans = anchor_spans(input.stmts);
  TokenStream crate = crate_path(config, spans.start);
  TokenStream chain = builder_chain(config, crate, spans.start);
  Checks checks;
  TokenStream build = build_call(config.flavor, spans.start, checks);
  TokenStream generated_attrs = is_test ? test_marker() : TokenStream();
  TokenStream body = bind_future(input, is_test, crate);
  TokenStream tail = last_block(checks, runtime_expression(chain, build, spans.end), spans.end);
  return vireo::move(input).into_tokens(vireo::move(generated_attrs), vireo::move(body),
                                        vireo::move(tail));
}

}  // namespace vireo::entry
