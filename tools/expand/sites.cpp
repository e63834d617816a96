#include "tools/expand/sites.hpp"

#include <utility>
#include <vector>

#include "host/syntax/attribute.hpp"
#include "tools/expand/printer.hpp"

namespace vireo::expand {
namespace {

bool is_outer_attribute(const TokenStream& level, size_t i) {
  return i + 1 < level.size() && level[i].is_punct('#') && level[i].spacing == Spacing::Alone &&
         level[i + 1].is_group(Delimiter::Bracket);
}

bool is_path_sep(const TokenStream& level, size_t i) {
  return i + 1 < level.size() && level[i].is_punct(':') && level[i].spacing == Spacing::Joint &&
         level[i + 1].is_punct(':');
}

// The attribute at `i` read as a meta item, with its path's segments;
// nothing when it does not read as one or its path has generic arguments.
std::optional<std::pair<Attribute, std::vector<std::string_view>>> attribute_path(
    const TokenStream& level, size_t i) {
  Cursor c{level.begin() + i, level.begin() + i + 2, Span::call_site(), 0};
  Result<Attribute> attr = read_outer_attribute(c);
  if (!attr.ok()) return std::nullopt;
  std::vector<std::string_view> segments;
  for (const PathSegment& s : attr->meta.path.segments) {
    if (!s.arguments.empty()) return std::nullopt;
    segments.push_back(s.ident.text);
  }
  // `use` bindings count for the whole file, so `super::check` in a
  // module of it is the file's `check`.
  while (segments.size() > 1 && (segments[0] == "self" || segments[0] == "super")) {
    segments.erase(segments.begin());
  }
  return std::pair{std::move(*attr), std::move(segments)};
}

// The entry that the attribute at `i` invokes, with its arguments; nothing
// for any other attribute, or one that does not read as a meta item.
std::optional<std::pair<const Entry*, TokenStream>> entry_attribute(const TokenStream& level,
                                                                    size_t i,
                                                                    const Bindings& bindings) {
  auto found = attribute_path(level, i);
  if (!found || found->first.meta.kind == MetaKind::NameValue) return std::nullopt;
  const Entry* entry = bindings.attribute(found->second);
  if (entry == nullptr) return std::nullopt;
  TokenStream args;
  if (found->first.meta.kind == MetaKind::List) args = found->first.meta.group.stream();
  return std::pair{entry, std::move(args)};
}

// `fn NAME` at the item's own level.
std::string function_name(const TokenStream& level, size_t from, size_t to) {
  for (size_t i = from; i + 1 < to; ++i) {
    if (level[i].is_ident("fn") && level[i + 1].is_ident()) return std::string(level[i + 1].text);
  }
  return "";
}

std::optional<Site> attribute_site(const TokenStream& level, size_t i, const Bindings& bindings) {
  size_t run_end = attributes_end(level, i);
  for (size_t k = i; k < run_end; k += 2) {
    auto found = entry_attribute(level, k, bindings);
    if (!found) continue;
    Site s;
    s.entry = found->first;
    s.args = std::move(found->second);
    s.begin = i;
    s.end = extent_end(level, run_end, Extent::Item);
    for (size_t t = i; t < s.end; ++t) {
      if (t != k && t != k + 1) s.input.push(level[t]);
    }
    s.first = &level[k];
    s.last = &level[k + 1];
    s.label = "#" + print_inline(TokenStream({level[k + 1]}));
    s.function = function_name(level, run_end, s.end);
    return s;
  }
  return std::nullopt;
}

// PATH ! (...) whose last segment names a select helper. The walk meets a
// path at its first token, so reading forward from there is enough.
std::optional<Site> function_site(const TokenStream& level, size_t i) {
  size_t j = i;
  if (is_path_sep(level, j)) j += 2;
  if (j >= level.size() || !level[j].is_ident()) return std::nullopt;
  while (is_path_sep(level, j + 1) && j + 3 < level.size() && level[j + 3].is_ident()) j += 3;
  const Entry* entry = entry_named(level[j].text);
  if (entry == nullptr || entry->function == nullptr) return std::nullopt;
  if (j + 2 >= level.size() || !level[j + 1].is_punct('!') || !level[j + 2].is_group() ||
      level[j + 2].delimiter == Delimiter::None) {
    return std::nullopt;
  }
  Site s;
  s.kind = SiteKind::Function;
  s.entry = entry;
  s.begin = i;
  s.end = j + 3;
  // At the start of a statement or item, `m!(...);` is one macro statement:
  // its `;` goes with it, as the compiler drops it after an item expansion.
  bool starts_statement =
      i == 0 || level[i - 1].is_punct(';') || level[i - 1].is_group(Delimiter::Brace);
  if (starts_statement && level[j + 2].delimiter != Delimiter::Brace && s.end < level.size() &&
      level[s.end].is_punct(';')) {
    ++s.end;
  }
  s.input = level[j + 2].stream();
  s.first = &level[i];
  s.last = &level[j + 2];
  Vec<TokenTree> path(level.begin() + i, level.begin() + j + 1);
  s.label = print_inline(TokenStream(std::move(path))) + "!";
  return s;
}

}  // namespace

std::optional<Site> site_at(const TokenStream& level, size_t i, const Bindings& bindings) {
  if (is_outer_attribute(level, i)) return attribute_site(level, i, bindings);
  if (level[i].is_ident() || is_path_sep(level, i)) return function_site(level, i);
  return std::nullopt;
}

bool looks_like_entry(const TokenStream& level, size_t i, const Bindings& bindings) {
  auto found = attribute_path(level, i);
  if (!found || bindings.attribute(found->second) != nullptr) return false;
  const std::vector<std::string_view>& path = found->second;
  // `vireo::mian`; another crate's `other::test` is that crate's own.
  if (path.size() > 1) return bindings.knows_prefix(path.front());
  const Entry* named = entry_named(path.back());
  if (named == nullptr || named->attribute == nullptr) return false;
  return path.back() != "test";  // the built-in test attribute
}

size_t macro_definition_end(const TokenStream& level, size_t i) {
  if (i + 3 >= level.size() || !level[i].is_ident("macro_rules") || !level[i + 1].is_punct('!') ||
      !level[i + 2].is_ident() || !level[i + 3].is_group()) {
    return i;
  }
  size_t end = i + 4;
  // `macro_rules! m ( ... );` and `[ ... ];` end with their `;`.
  if (!level[i + 3].is_group(Delimiter::Brace) && end < level.size() && level[end].is_punct(';')) {
    ++end;
  }
  return end;
}

size_t attributes_end(const TokenStream& level, size_t i) {
  while (is_outer_attribute(level, i)) i += 2;
  return i;
}

// Braces inside `<...>` (a const generic's default) do not end the item;
// the `>` of `->` closes nothing.
size_t extent_end(const TokenStream& level, size_t i, Extent extent) {
  bool is_let = extent == Extent::Statement && i < level.size() && level[i].is_ident("let");
  size_t angles = 0;
  for (; i < level.size(); ++i) {
    const TokenTree& t = level[i];
    if (t.is_punct(';')) return i + 1;
    if (is_let) continue;
    if (angles == 0 &&
        (t.is_group(Delimiter::Brace) || (extent == Extent::Statement && t.is_punct(',')))) {
      return i + 1;
    }
    if (t.is_punct('<')) ++angles;
    bool arrow = i > 0 && level[i - 1].is_punct('-') && level[i - 1].spacing == Spacing::Joint;
    if (t.is_punct('>') && !arrow && angles > 0) --angles;
  }
  return level.size();
}

}  // namespace vireo::expand
