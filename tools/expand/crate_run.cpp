#include "tools/expand/crate_run.hpp"

#include <algorithm>
#include <set>
#include <system_error>
#include <utility>

#include "tools/expand/build_cfg.hpp"
#include "tools/expand/diagnostic.hpp"
#include "tools/expand/impl_scopes.hpp"
#include "tools/expand/module_tree.hpp"
#include "tools/expand/use_bindings.hpp"

namespace vireo::expand {
namespace {

namespace fs = std::filesystem;

std::string joined(const std::vector<std::string>& path) {
  std::string out;
  for (const std::string& s : path) out += (out.empty() ? "" : "::") + s;
  return out;
}

// Paths as the user would type them from here.
std::string display_name(const fs::path& p) {
  // The error_code form does not throw; on failure the path is shown as it is.
  std::error_code ec;
  fs::path near = fs::proximate(p, ec);
  return (ec ? p : near).generic_string();
}

std::string sites_text(size_t n) { return std::to_string(n) + (n == 1 ? " site" : " sites"); }

std::string target_text(const CrateInfo& crate) {
  return "`" + crate.package + "` (" + crate.target.kind + " `" + crate.target.name + "`)";
}

// The walk over a target's files: what it printed, said and counted so far.
struct Walker {
  const Options& options;
  const CrateInfo& crate;
  Readable& readable;
  Bindings base;
  std::optional<CfgSet> cfg;
  std::optional<std::string> item;
  Outcome outcome;
  size_t files = 0;
  size_t files_with_sites = 0;
  size_t sites = 0;
  bool unreadable = false;  // a file did not read or lex: an item may be in it
  // Why the item asked for, or a module holding it, is out of the build.
  std::optional<std::string> outside = {};
  // The modules left out of the build (`a::win`), each with its `cfg`.
  std::vector<std::pair<std::string, std::string>> outside_modules = {};

  // The module path of `d`, a module of file `at`.
  static std::vector<std::string> module_path(const ModuleFile& at,
                                              const std::vector<ModuleDecl>& decls,
                                              const ModuleDecl& d) {
    std::vector<std::string> path = at.module_path;
    for (const ModuleDecl* m : modules_around(decls, d.range.begin)) path.push_back(m->name);
    path.push_back(d.name);
    return path;
  }

  // The `mod x;` items of the file that are in the build, as files to read
  // next; a warning for each that has none.
  std::vector<ModuleFile> children(const ModuleFile& parent, const std::vector<ModuleDecl>& decls,
                                   std::vector<Diagnostic>& warnings) {
    std::vector<ModuleFile> out;
    for (const ModuleDecl& d : decls) {
      if (!d.outside.empty()) {
        outside_modules.emplace_back(joined(module_path(parent, decls, d)), d.outside);
        continue;
      }
      if (d.is_inline) continue;
      std::vector<fs::path> tried;
      auto around = modules_around(decls, d.range.begin);
      // Under --all-arms each `cfg_attr` arm's path is a file of the module.
      for (const std::string& arm : d.arm_paths) {
        ModuleDecl at_arm = d;
        at_arm.path_attr = arm;
        std::vector<fs::path> arm_tried;
        if (auto child = module_file(parent, around, at_arm, arm_tried)) {
          out.push_back(std::move(*child));
        }
      }
      auto child = module_file(parent, around, d, tried);
      if (child) {
        out.push_back(std::move(*child));
        continue;
      }
      if (!d.arm_paths.empty()) continue;
      std::string names;
      for (const fs::path& t : tried) names += (names.empty() ? "" : ", ") + display_name(t);
      warnings.push_back(Diagnostic{
          "file not found for module `" + d.name + "` (looked for " + names + ")", d.range, true});
    }
    return out;
  }

  // `tests::adds` for a site in module `tests` of the file's module path,
  // `tests::Helper::adds` in an `impl Helper` there.
  static std::string item_path(const ModuleFile& at, const std::vector<ModuleDecl>& decls,
                               const std::vector<ImplScope>& impls, const Expansion& e) {
    // Modules and impls come from two lists. Those around one site nest, so sorting by start puts
    // the outermost first: a module at 10 and an impl at 40 give `tests::Helper`, after the file's
    // own module path.
    std::vector<std::pair<uint32_t, std::string>> scopes;  // by where they start
    for (const ModuleDecl* m : modules_around(decls, e.range.begin)) {
      scopes.emplace_back(m->range.begin, m->name);
    }
    for (const ImplScope& s : impls) {
      // The ranges are half open, so a site that begins where the impl ends is outside it.
      if (s.range.begin <= e.range.begin && e.range.begin < s.range.end) {
        scopes.emplace_back(s.range.begin, s.name);
      }
    }
    std::sort(scopes.begin(), scopes.end());
    std::vector<std::string> path = at.module_path;
    for (auto& s : scopes) path.push_back(std::move(s.second));
    path.push_back(e.function);
    return joined(path);
  }

  std::vector<ModuleFile> file(const ModuleFile& at) {
    auto source = read_source(at.file.string());
    if (auto* e = std::get_if<SourceError>(&source)) {
      e->name = display_name(at.file);
      outcome.err += render(*e);
      outcome.status = std::max(outcome.status, status_usage);
      unreadable = true;
      return {};
    }
    SourceFile& file = std::get<SourceFile>(source);
    file.name = display_name(at.file);
    ++files;
    std::vector<ModuleDecl> decls;
    std::vector<ImplScope> impls;
    FileExpansions found;
    {  // the host and the file's trees go before the output is made
      standalone::Host host;
      auto lexed = lex_source(host, file, options.edition);
      if (auto* failed = std::get_if<Outcome>(&lexed)) {
        outcome.err += failed->err;
        outcome.status = std::max(outcome.status, failed->status);
        unreadable = true;
        return {};
      }
      const TokenStream& tokens = std::get<TokenStream>(lexed);
      if (auto cfg_out = cfg ? inner_false_cfg(tokens, *cfg) : std::nullopt) {
        outside_modules.emplace_back(joined(at.module_path), *cfg_out);
        return {};
      }
      Bindings bindings = base;
      bind_uses(tokens, group_loader(host), bindings);
      decls = module_decls(tokens, host, cfg);
      found = expand_sites(tokens, cfg, host, bindings, site_printer(options.tokens, host, file));
      if (item) impls = impl_scopes(tokens, host);
    }
    std::vector<ModuleFile> next = children(at, decls, found.warnings);
    std::vector<Expansion> shown;
    for (Expansion& e : found.sites) {
      bool wanted = item ? item_path(at, decls, impls, e) == *item
                         : !options.only || e.function == *options.only;
      if (wanted && item && !e.outside.empty()) {
        outside = "its `" + e.outside + "` does not hold";
        continue;
      }
      if (wanted) shown.push_back(std::move(e));
    }
    report(file, shown, found.warnings, outcome);
    if (!shown.empty()) print(file, std::move(shown));
    return next;
  }

  // Sites out of the build show as nothing and count for nothing.
  void print(const SourceFile& file, std::vector<Expansion> shown) {
    auto count = static_cast<size_t>(std::count_if(
        shown.begin(), shown.end(), [](const Expansion& e) { return e.outside.empty(); }));
    if (count == 0) return;
    ++files_with_sites;
    sites += count;
    Printing printing{!item && !options.only && !options.tokens, options.tokens, &readable};
    std::string code = print_output(file, std::move(shown), printing, outcome.err);
    std::string_view line_end = line_end_of(file);
    if (!code.empty() && code.back() != '\n') code += line_end;
    if (!item) {
      outcome.out += "// ---- " + file.name + ": " + sites_text(count) + " ----";
      outcome.out += line_end;
    }
    outcome.out += code;
  }

  // Why nothing was shown for the item: out of the build, in a file that
  // could not be read (said already), or not there.
  void item_not_found() {
    for (const auto& [module, cfg_text] : outside_modules) {
      if (item->rfind(module + "::", 0) == 0 && !outside) {
        outside = "module `" + module + "` is under `" + cfg_text + "`, which does not hold";
      }
    }
    outcome.status = std::max(outcome.status, status_usage);
    if (outside) {
      outcome.err += "vireo-expand: `" + *item + "` is outside the build of " + target_text(crate) +
                     ": " + *outside + " (--cfg or --all-arms shows it)\n";
    } else if (!unreadable) {
      outcome.err += "vireo-expand: no function `" + *item + "` under an entry attribute in " +
                     target_text(crate) + "\n";
    }
  }

  void summary() {
    std::string prefix = "vireo-expand: ";
    if (item) {
      if (sites == 0) item_not_found();
      return;
    }
    if (sites == 0) {
      outcome.err += prefix + "no expansion site in " + target_text(crate) + " (" +
                     std::to_string(files) + (files == 1 ? " file)\n" : " files)\n");
      return;
    }
    outcome.err += prefix + "expanded " + sites_text(sites) + " in " +
                   std::to_string(files_with_sites) + (files_with_sites == 1 ? " file" : " files") +
                   " of " + target_text(crate) + "\n";
  }
};

}  // namespace

Options crate_options(Options options, const CrateInfo& crate) {
  // An explicit option wins over the crate. Without a runtime dependency crate.runtime is empty,
  // and the option's default stays.
  if (!options.runtime_given && crate.runtime) options.runtime = *crate.runtime;
  if (!options.edition_given) {
    // An edition name that is not known falls back to 2015.
    options.edition = edition_named(crate.target.edition).value_or(Edition::E2015);
  }
  return options;
}

Outcome run_crate(const Options& options, const CrateInfo& crate, Readable& readable) {
  auto made = Bindings::make(options.runtime, options.aliases);
  if (auto* message = std::get_if<std::string>(&made)) return usage_error(*message);
  Walker walker{options,
                crate,
                readable,
                std::move(std::get<Bindings>(made)),
                cfg_set_of(options, build_cfg(crate)),
                options.item,
                {}};
  // A renamed dependency (`rt = { package = "vireo" }`) is written `rt::main`.
  if (!crate.runtime_crate.empty() && crate.runtime_crate != runtime_package) {
    // Adds `rt::main` beside `vireo::main` for a rename to `rt`. It has to happen before the first
    // file, since each file copies `base`.
    walker.base.alias({crate.runtime_crate}, {std::string(runtime_package)});
  }
  // item_path builds paths without `crate::`, so the seven characters are cut for the comparison:
  // `crate::tests::adds` becomes `tests::adds`.
  if (walker.item && walker.item->rfind("crate::", 0) == 0) walker.item->erase(0, 7);
  std::vector<ModuleFile> pending{ModuleFile{crate.target.root, {}, true}};
  std::set<fs::path> seen;  // a `#[path]` cycle must not loop
  // An index and not an iterator, because the loop appends to `pending` and may reallocate it.
  // Appending at the end visits the files breadth first.
  for (size_t i = 0; i < pending.size(); ++i) {
    std::error_code ec;
    fs::path key = fs::weakly_canonical(pending[i].file, ec);
    // Keyed by canonical path where there is one, so a file reached by two spellings is read once,
    // under the module path that came first.
    if (!seen.insert(ec ? pending[i].file : key).second) continue;
    for (ModuleFile& child : walker.file(pending[i])) pending.push_back(std::move(child));
  }
  walker.summary();
  // A member is not moved implicitly on return, so without std::move the collected text would be
  // copied.
  return std::move(walker.outcome);
}

}  // namespace vireo::expand
