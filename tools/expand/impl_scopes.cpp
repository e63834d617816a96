#include "tools/expand/impl_scopes.hpp"

#include "tools/expand/walk.hpp"

namespace vireo::expand {
namespace {

// The type's name: the last name outside generic brackets before the body
// or a `where`; after `for` when there is one.
std::string type_name(const TokenStream& level, size_t from, size_t body) {
  std::string name;
  size_t angles = 0;
  for (size_t k = from; k < body; ++k) {
    const TokenTree& t = level[k];
    if (t.is_punct('<')) ++angles;
    if (t.is_punct('>') && angles > 0) --angles;
    if (angles > 0 || !t.is_ident()) continue;
    if (t.is_ident("where")) break;
    if (!t.is_ident("for") && !t.is_ident("dyn") && !t.is_ident("mut")) name = t.text;
  }
  return name;
}

// `impl` where an item starts, not the `impl Trait` of a type (`-> impl Fn()`).
bool starts_item(const TokenStream& level, size_t i) {
  if (i == 0) return true;
  const TokenTree& p = level[i - 1];
  return p.is_punct(';') || p.is_group(Delimiter::Brace) || p.is_group(Delimiter::Bracket) ||
         p.is_ident("unsafe") || p.is_ident("default");
}

}  // namespace

std::vector<ImplScope> impl_scopes(const TokenStream& tokens, standalone::Host& host) {
  std::vector<ImplScope> out;
  visit(
      tokens,
      [&](const TokenStream& level, size_t i) -> size_t {
        if (!level[i].is_ident("impl") || !starts_item(level, i)) return 0;
        size_t body = i + 1;
        while (body < level.size() && !level[body].is_group(Delimiter::Brace)) {
          if (level[body].is_punct(';')) return 0;
          ++body;
        }
        if (body == level.size()) return 0;
        auto from = host.position(level[i].span);
        auto to = host.position(level[body].span);
        if (from && to) {
          out.push_back(ImplScope{type_name(level, i + 1, body),
                                  Range{from->offset, to->offset + to->length, true}});
        }
        return body - i;  // the body is entered next
      },
      group_loader(host));
  return out;
}

}  // namespace vireo::expand
