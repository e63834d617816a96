// pub(super) enum Out<_0, _1> { _0(_0), _1(_1), Disabled, }
// pub(super) type Mask = u8;
// The declarations of a `select!` with one branch per tree of the input's
// first group. Everything carries the call site, so the names resolve where
// the runtime's `select!` invoked us.
#include "src/select/output_enum.hpp"

#include "host/base/string.hpp"
#include "host/base/vec.hpp"
#include "host/quote.hpp"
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

Vec<String> variant_names(size_t branches) {
  Vec<String> names;
  names.reserve(branches);
  for (size_t i = 0; i < branches; ++i) names.push_back(String("_") + to_decimal(i));
  return names;
}

TokenStream declarations(size_t branches) {
  Vec<String> names = variant_names(branches);
  Quote params;
  params.separated(names, ",", [](Quote& q, const String& name) { q.ident(name); });
  Quote variants;
  for (const String& name : names) {
    variants.ident(name).group(Delimiter::Parenthesis, [&](Quote& in) { in.ident(name); });
    variants.punct(",");
  }
  Quote q;
  // The spaces inside `< #params >` keep `<` and `>` alone.
  q.code("pub(super) enum Out< #params > { #variants Disabled, }",
         {{"params", params.stream()}, {"variants", variants.stream()}});
  q.code("pub(super) type Mask = #mask;",
         {{"mask", TokenTree::borrowed_ident(mask_type(branches), q.span())}});
  return std::move(q).take();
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
