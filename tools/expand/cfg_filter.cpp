/*
 * Evaluates `cfg` predicates against a CfgSet with three outcomes, true, false or undecided (an
 * empty optional), and strips a token stream accordingly. filter_cfg hands each run of outer
 * attributes to kept_attributes, which reads them one by one through cfg_attribute_holds and
 * cfg_holds; cfg_holds and combine call each other for nested lists. false_cfg and inner_false_cfg
 * use the same evaluation but only report the attribute that is false. Whatever does not read as a
 * predicate counts as undecided, so it never removes code.
 */
#include "tools/expand/cfg_filter.hpp"

#include <utility>

#include "host/syntax/attribute.hpp"
#include "host/syntax/literal.hpp"
#include "tools/expand/printer.hpp"
#include "tools/expand/sites.hpp"
#include "tools/expand/walk.hpp"

namespace vireo::expand {
namespace {

// The order of the checks is the rule: a setting that matches wins, then `undecided`, then
// `decided` and `closed`. Name and value must both match, so with only `feature = "a"` set and
// `feature` in `decided`, `feature = "b"` is false.
std::optional<bool> is_set(const CfgSet& set, std::string_view name,
                           const std::optional<std::string>& value) {
  for (const CfgSetting& s : set.set) {
    if (s.name == name && s.value == value) return true;
  }
  // Must come before the `closed` test, or a name left open in a closed set would turn false.
  for (const std::string& u : set.undecided) {
    if (u == name) return std::nullopt;
  }
  for (const std::string& d : set.decided) {
    if (d == name) return false;
  }
  if (set.closed) return false;
  return std::nullopt;
}

// all(...) / any(...) over the list; not(x) of exactly one. One false item
// decides `all`, one true item `any`, whatever the undecided ones are.
std::optional<bool> combine(std::string_view op, const Vec<Meta>& items, const CfgSet& set,
                            uint32_t depth) {
  if (op != "all" && op != "any" && op != "not") return std::nullopt;
  if (op == "not" && items.size() != 1) return std::nullopt;
  bool some_true = false;
  bool some_false = false;
  bool some_undecided = false;
  for (const Meta& m : items) {
    std::optional<bool> v = cfg_holds(m, set, depth + 1);
    // An empty optional equals neither true nor false, so an undecided item sets only
    // `some_undecided`.
    some_true = some_true || v == true;
    some_false = some_false || v == false;
    some_undecided = some_undecided || !v;
  }
  // These two run before the undecided test: `all(a, b)` with `a` undecided and `b` false is
  // false, not undecided.
  if (op == "all" && some_false) return false;
  if (op == "any" && some_true) return true;
  if (some_undecided) return std::nullopt;
  if (op == "not") return !some_true;
  // Here nothing is undecided, `all` has no false item and `any` no true one. Empty lists land
  // here too: `all()` is true, `any()` false.
  return op == "all";
}

// The predicate of a `cfg` attribute; nothing for other attributes.
std::optional<Meta> cfg_predicate(const Attribute& attr) {
  const TokenTree* name = attr.meta.path.single_ident();
  if (name == nullptr || name->text != "cfg" || attr.meta.kind != MetaKind::List) {
    return std::nullopt;
  }
  Cursor c = Cursor::over(attr.meta.group.stream());
  Result<Meta> m = read_meta(c);
  // One trailing comma is accepted, as in `cfg(unix,)`; anything else after the predicate makes it
  // unreadable.
  if (!m.ok() || !(c.eof() || (c.punct(",") && c.eof()))) return std::nullopt;
  return std::move(*m);
}

// What `set` decides of the attribute at `k`: nothing when it is no `cfg`,
// one that does not read, or one left undecided.
std::optional<bool> cfg_attribute_holds(const TokenStream& level, size_t k, const CfgSet& set) {
  // The cursor spans exactly two trees, the `#` and its bracket group, so `k + 1` must lie within
  // `level`.
  Cursor c{level.begin() + k, level.begin() + k + 2, Span::call_site(), 0};
  Result<Attribute> attr = read_outer_attribute(c);
  std::optional<Meta> predicate = attr.ok() ? cfg_predicate(*attr) : std::nullopt;
  return predicate ? cfg_holds(*predicate, set) : std::nullopt;
}

// The attributes at [i, end): what to keep of them, or nothing when one
// `cfg` is false and the whole item goes.
std::optional<TokenStream> kept_attributes(const TokenStream& level, size_t i, size_t end,
                                           const CfgSet& set) {
  TokenStream kept;
  for (size_t k = i; k < end; k += 2) {
    std::optional<bool> holds = cfg_attribute_holds(level, k, set);
    // One false `cfg` is enough, even after others were kept; a true one falls through and is
    // dropped from `kept`.
    if (holds && !*holds) return std::nullopt;
    if (!holds) {  // not a cfg, or one we cannot read: kept as written
      kept.push(level[k]);
      kept.push(level[k + 1]);
    }
  }
  return kept;
}

}  // namespace

std::optional<CfgSet> cfg_set_of(const Options& options, CfgSet build) {
  if (options.cfg_mode == CfgMode::AllArms) return std::nullopt;
  build.set.insert(build.set.end(), options.cfgs.begin(), options.cfgs.end());
  if (options.cfg_mode == CfgMode::Given) {  // the user decides every name
    build.closed = true;
    // is_set looks at `undecided` before `closed`, so names left here would stay open despite the
    // closed set.
    build.undecided.clear();
  }
  return build;
}

std::optional<std::string> false_cfg(const TokenStream& level, size_t i, size_t end,
                                     const CfgSet& set) {
  for (size_t k = i; k + 1 < end; k += 2) {
    if (cfg_attribute_holds(level, k, set) == false)
      return print_inline(TokenStream({level[k], level[k + 1]}));
  }
  return std::nullopt;
}

std::optional<bool> cfg_holds(const Meta& predicate, const CfgSet& set, uint32_t depth) {
  // combine adds one per nested list, so this bounds the recursion; a deeper predicate is
  // undecided.
  if (depth > max_nesting) return std::nullopt;
  const TokenTree* name = predicate.path.single_ident();
  if (name == nullptr) return std::nullopt;
  switch (predicate.kind) {
    case MetaKind::Path:
      return is_set(set, name->text, std::nullopt);
    case MetaKind::NameValue: {
      Option<Lit> lit = single_lit(predicate.value.tokens);
      Option<String> value = lit ? string_value(*lit) : Option<String>();
      // A value that is not a single string literal leaves the predicate undecided.
      if (!value) return std::nullopt;
      return is_set(set, name->text, std::string(*value));
    }
    case MetaKind::List: {
      Cursor c = Cursor::over(predicate.group.stream());
      c.depth = depth;
      Result<Vec<Meta>> items = read_meta_list(c);
      if (!items.ok()) return std::nullopt;
      return combine(name->text, *items, set, depth);
    }
  }
  return std::nullopt;
}

std::optional<std::string> inner_false_cfg(const TokenStream& file, const CfgSet& set) {
  // An inner attribute is three trees, `#`, `!` and the group; the scan stops at the first thing
  // that is not one.
  for (size_t k = 0; k + 2 < file.size() && file[k].is_punct('#') && file[k + 1].is_punct('!') &&
                     file[k + 2].is_group(Delimiter::Bracket);
       k += 3) {
    // The `!` is left out so that the outer attribute reader accepts the pair; the message prints
    // all three trees.
    if (cfg_attribute_holds(TokenStream({file[k], file[k + 2]}), 0, set) == false) {
      return print_inline(TokenStream({file[k], file[k + 1], file[k + 2]}));
    }
  }
  return std::nullopt;
}

TokenStream filter_cfg(const TokenStream& stream, const CfgSet& set) {
  return rewrite(stream, [&](const TokenStream& level, size_t i, TokenStream& out) -> Taken {
    size_t attrs_end = attributes_end(level, i);
    if (attrs_end == i) return Taken{};
    std::optional<TokenStream> kept = kept_attributes(level, i, attrs_end, set);
    // Nothing is pushed to `out`, and the count runs from `i`, so the attributes go together with
    // their item.
    if (!kept) return Taken{extent_end(level, attrs_end, Extent::Statement) - i, true};
    // Attributes are only kept or dropped whole, so equal sizes mean nothing changed: of four
    // trees with one true `cfg`, two stay.
    bool changed = kept->size() != attrs_end - i;
    out.append(std::move(*kept));
    return Taken{attrs_end - i, changed};
  });
}

}  // namespace vireo::expand
