// The literal readers on every literal of the input: kinds and values never
// crash, a string's value makes a string literal of the same value, and an
// integer's value makes an integer literal of the same value.
#include "fuzz/reader_fuzz.hpp"
#include "host/syntax/literal.hpp"
#include "standalone/string_literal.hpp"

namespace {

using namespace vireo;

Option<Lit> one_literal(const TokenTree& t) { return single_lit(TokenStream(Vec<TokenTree>{t})); }

void check_literal(const TokenTree& t) {
  auto lit = one_literal(t);
  if (!lit) fuzz::broken("a literal token is not a literal", std::string(t.text));
  (void)lit_kind(t.text);
  (void)lit_suffix(*lit);
  if (auto value = string_value(*lit)) {
    auto made = one_literal(TokenTree::literal(standalone::string_literal_text(*value), Span{}));
    if (!made || made->kind != LitKind::Str || string_value(*made) != value) {
      fuzz::broken("string value does not survive a round trip", std::string(t.text));
    }
  }
  if (lit->kind != LitKind::Int) return;
  auto value = int_value(*lit);
  if (!value.ok()) return;
  auto made = one_literal(TokenTree::usize_literal(*value, Span{}));
  bool same = false;
  if (made) {
    auto again = int_value(*made);
    same = again.ok() && *again == *value;
  }
  if (!same) fuzz::broken("integer value changed", std::string(t.text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vireo::ScratchArena arena;  // this input's values go with it
  standalone::Host host;
  auto input = fuzz::reader_input(host, data, size, &fuzz::TreeGen::anything);
  if (!input) return -1;
  fuzz::walk(*input, [](const TokenTree& t) {
    if (t.is_literal()) check_literal(t);
  });
  return 0;
}
