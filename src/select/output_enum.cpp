// pub(super) enum Out<_0, _1> { _0(_0), _1(_1), Disabled, }
// pub(super) type Mask = u8;
// The declarations of a `select!` with one branch per tree of the input's
// first group. Everything carries the call site, so the names resolve where
// the runtime's `select!` invoked us.
#include "src/select/output_enum.hpp"

#include "host/base/str.hpp"
#include "host/quote/quote.hpp"
#include "src/messages.hpp"

namespace vireo::select {
namespace {

constexpr size_t max_branches = 64;

// The narrowest unsigned type with one bit per branch.
Str mask_type(size_t branches) {
  if (branches <= 8) return "u8";
  if (branches <= 16) return "u16";
  if (branches <= 32) return "u32";
  return "u64";
}

// "_0" to "_63": the branches' variants and type parameters, as static text
// that the trees only borrow.
struct VariantNames {
  char text[max_branches][3] = {};
  constexpr VariantNames() {
    for (size_t i = 0; i < max_branches; ++i) {
      text[i][0] = '_';
      if (i < 10) {
        text[i][1] = static_cast<char>('0' + i);
      } else {
        text[i][1] = static_cast<char>('0' + i / 10);
        text[i][2] = static_cast<char>('0' + i % 10);
      }
    }
  }
  Str operator[](size_t i) const { return Str(text[i], i < 10 ? 2 : 3); }
};
constexpr VariantNames variant_names;

TokenStream declarations(size_t branches) {
  Quote params;
  Quote variants;
  for (size_t i = 0; i < branches; ++i) {
    TokenTree name = TokenTree::borrowed_ident(variant_names[i], params.span());
    if (i > 0) params.punct(",");
    params.append(name);
    TokenStream field;
    field.push(name);
    variants.append(name).group(Delimiter::Parenthesis, vireo::move(field));
    variants.punct(",");
  }
  Quote q;
  // The spaces inside `< #params >` keep `<` and `>` alone.
  q.code("pub(super) enum Out< #params > { #variants Disabled, }",
         {{"params", params.stream()}, {"variants", variants.stream()}});
  q.code("pub(super) type Mask = #mask;",
         {{"mask", TokenTree::borrowed_ident(mask_type(branches), q.span())}});
  return vireo::move(q).take();
}

}  // namespace

Expansion declare_output_enum(const TokenStream& input) {
  if (input.empty() || !input[0].is_group()) {
    return FailedExpansion{message(Message::unexpected_macro_input)};
  }
  // Only the first group's own trees count; nothing nested is opened.
  size_t branches = input[0].stream().size();
  if (branches > max_branches) return FailedExpansion{message(Message::too_many_branches)};
  return declarations(branches);
}

}  // namespace vireo::select
