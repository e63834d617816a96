/*
 * Finds the `mod` items in a file's tokens and works out which file each one loads. module_decls
 * records a declaration's name, byte range, `path` and `cfg` result; modules_around picks the
 * inline modules enclosing an offset by those ranges; module_file joins their names to the
 * parent's directory and tests the candidates on disk. The ModuleFile it returns can be the parent
 * for the next file's declarations.
 */
#include "tools/expand/module_tree.hpp"

#include <string_view>
#include <system_error>
#include <utility>

#include "host/syntax/attribute.hpp"
#include "host/syntax/literal.hpp"
#include "tools/expand/sites.hpp"
#include "tools/expand/walk.hpp"

namespace vireo::expand {
namespace {

namespace fs = std::filesystem;

bool named(const Meta& meta, Str name) {
  const TokenTree* ident = meta.path.single_ident();
  return ident != nullptr && ident->text == name;
}

// The string of `path = "..."`; nothing for any other meta item.
std::optional<std::string> path_value(const Meta& meta) {
  if (meta.kind != MetaKind::NameValue || !named(meta, "path")) return std::nullopt;
  Option<Lit> lit = single_lit(meta.value.tokens);
  if (auto value = lit ? string_value(*lit) : Option<String>()) return std::string(*value);
  return std::nullopt;
}

// `#[path = "..."]` and `#[cfg_attr(PREDICATE, path = "...")]` among the
// attributes [i, end), into `decl`: the last path that applies wins, as in
// the compiler; with nothing decided, every arm's path is one more file.
void read_paths(const TokenStream& level, size_t i, size_t end, const std::optional<CfgSet>& cfg,
                ModuleDecl& decl) {
  // An attribute is two trees, `#` and its brackets, hence the step of 2 and a cursor over just
  // those two.
  for (size_t k = i; k + 1 < end; k += 2) {
    Cursor c{level.begin() + k, level.begin() + k + 2, Span::call_site(), 0};
    Result<Attribute> attr = read_outer_attribute(c);
    if (!attr.ok()) continue;
    if (auto path = path_value(attr->meta)) {
      decl.path_attr = std::move(*path);
      continue;
    }
    if (attr->meta.kind != MetaKind::List || !named(attr->meta, "cfg_attr")) continue;
    Cursor inner = Cursor::over(attr->meta.group.stream());
    Result<Vec<Meta>> items = read_meta_list(inner);
    if (!items.ok() || items->size() < 2) continue;
    std::optional<bool> holds = cfg ? cfg_holds((*items)[0], *cfg) : std::nullopt;
    // Item 0 is the predicate, so the paths start at 1. With a cfg set, a predicate not known to
    // hold leaves `path_attr` as it was.
    for (size_t m = 1; m < items->size(); ++m) {
      std::optional<std::string> path = path_value((*items)[m]);
      if (!path) continue;
      if (!cfg) {
        decl.arm_paths.push_back(std::move(*path));
      } else if (holds == true) {
        decl.path_attr = std::move(*path);
      }
    }
  }
}

// Past `pub`, `pub(crate)`, `pub(in path)` at `i`.
size_t visibility_end(const TokenStream& level, size_t i) {
  if (i < level.size() && level[i].is_ident("pub")) {
    ++i;
    if (i < level.size() && level[i].is_group(Delimiter::Parenthesis)) ++i;
  }
  return i;
}

bool is_file(const fs::path& p) {
  // With an error code, a path that cannot be examined counts as no file instead of throwing.
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

}  // namespace

std::vector<ModuleDecl> module_decls(const TokenStream& tokens, standalone::Host& host,
                                     const std::optional<CfgSet>& cfg) {
  std::vector<ModuleDecl> out;
  visit(
      tokens,
      [&](const TokenStream& level, size_t i) -> size_t {
        size_t attrs_end = attributes_end(level, i);
        size_t m = visibility_end(level, attrs_end);
        // `mod`, the name and the `;` or body must all be in this level. Otherwise only the
        // attributes are skipped, and the walk goes on behind them.
        if (m + 2 >= level.size() || !level[m].is_ident("mod") || !level[m + 1].is_ident()) {
          return attrs_end - i;
        }
        const TokenTree& last = level[m + 2];
        bool is_inline = last.is_group(Delimiter::Brace);
        if (!is_inline && !last.is_punct(';')) return attrs_end - i;
        auto from = host.position(level[m].span);
        auto to = host.position(last.span);
        Range range;
        if (from && to) range = Range{from->offset, to->offset + to->length, true};
        ModuleDecl decl{std::string(level[m + 1].text), std::nullopt, is_inline, range};
        read_paths(level, i, attrs_end, cfg, decl);
        if (cfg) decl.outside = false_cfg(level, i, attrs_end, *cfg).value_or("");
        bool enter = decl.outside.empty();
        out.push_back(std::move(decl));
        // For `#[cfg(x)] mod a { ... }` at i = 0, m is 2: 4 leads to the body, 5 goes past it when
        // the module is out of the build.
        return enter ? m + 2 - i : m + 3 - i;  // an inline body is entered next
      },
      group_loader(host));
  return out;
}

// The pointers lead into `decls`, which must outlive them and stay unchanged.
std::vector<const ModuleDecl*> modules_around(const std::vector<ModuleDecl>& decls,
                                              uint32_t offset) {
  std::vector<const ModuleDecl*> out;
  for (const ModuleDecl& d : decls) {  // in file order, so outer ones first
    if (d.is_inline && d.range.known && d.range.begin <= offset && offset < d.range.end) {
      out.push_back(&d);
    }
  }
  return out;
}

std::optional<ModuleFile> module_file(const ModuleFile& parent,
                                      const std::vector<const ModuleDecl*>& around,
                                      const ModuleDecl& decl, std::vector<fs::path>& tried) {
  fs::path dir = parent.file.parent_path();
  // A `#[path]` outside inline modules is relative to the file's own folder.
  if (!decl.path_attr || !around.empty()) {
    // In `src/net.rs`, `mod a { #[path = "x.rs"] mod b; }` makes `dir` `src/net/a`, so b is sought
    // at `src/net/a/x.rs`. From a `mod.rs` the stem is not added.
    if (!parent.owns_directory) dir /= parent.file.stem();
    for (const ModuleDecl* m : around) dir /= m->path_attr ? *m->path_attr : m->name;
  }
  std::vector<std::string> module_path = parent.module_path;
  for (const ModuleDecl* m : around) module_path.push_back(m->name);
  module_path.push_back(decl.name);
  if (decl.path_attr) {
    // An absolute `path` replaces `dir` altogether, as `/` does in std::filesystem.
    tried = {dir / *decl.path_attr};
    if (!is_file(tried[0])) return std::nullopt;
    return ModuleFile{tried[0], std::move(module_path), true};
  }
  tried = {dir / (decl.name + ".rs"), dir / decl.name / "mod.rs"};
  for (size_t k = 0; k < tried.size(); ++k) {
    // Only the second candidate, `mod.rs`, owns its directory.
    if (is_file(tried[k])) return ModuleFile{tried[k], std::move(module_path), k == 1};
  }
  return std::nullopt;
}

}  // namespace vireo::expand
