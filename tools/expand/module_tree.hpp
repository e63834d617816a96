// A crate's module tree as files: `mod x;` leads to `x.rs` or `x/mod.rs`
// (or to its `#[path]`), from the directory that the declaring file owns.
//
//   src/lib.rs      mod net;       -> src/net.rs or src/net/mod.rs
//   src/net.rs      mod tcp;       -> src/net/tcp.rs or src/net/tcp/mod.rs
//   src/net.rs      mod a { mod b; } -> src/net/a/b.rs or src/net/a/b/mod.rs
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/tokens/token.hpp"
#include "standalone/standalone_host.hpp"
#include "tools/expand/cfg_filter.hpp"
#include "tools/expand/expander.hpp"

namespace vireo::expand {

// A `mod` item of a file.
struct ModuleDecl {
  std::string name;
  // `#[path = "..."]`, or the `path` of a `#[cfg_attr(...)]` that the build
  // applies.
  std::optional<std::string> path_attr;
  bool is_inline = false;  // `mod name { ... }`
  Range range;             // from `mod` to its `;` or `}`
  // The `path`s of every `cfg_attr` arm, when nothing is decided
  // (--all-arms): each is a file of the module.
  std::vector<std::string> arm_paths = {};
  // The `#[cfg(...)]` that leaves the module out of the build, as written;
  // empty when it is in.
  std::string outside = {};
};

// Every `mod` item of the file, at any depth, in the order of the file, its
// `cfg` and `cfg_attr(..., path = ...)` read with `cfg` (nothing: every arm
// is kept). The items inside a module out of the build are not read.
std::vector<ModuleDecl> module_decls(const TokenStream& tokens, standalone::Host& host,
                                     const std::optional<CfgSet>& cfg);

// The inline modules whose body holds byte `offset`, outermost first.
std::vector<const ModuleDecl*> modules_around(const std::vector<ModuleDecl>& decls,
                                              uint32_t offset);

// A file of the tree and where its own `mod x;` items look.
struct ModuleFile {
  std::filesystem::path file;
  std::vector<std::string> module_path;  // empty at the crate root
  // The crate root, a `mod.rs` and a `#[path]` file own their directory;
  // `net.rs` owns `net/`.
  bool owns_directory = true;
};

// The file that `decl` (not inline, inside the inline modules `around`)
// loads, if one of its candidates exists; `tried` lists them.
std::optional<ModuleFile> module_file(const ModuleFile& parent,
                                      const std::vector<const ModuleDecl*>& around,
                                      const ModuleDecl& decl,
                                      std::vector<std::filesystem::path>& tried);

}  // namespace vireo::expand
