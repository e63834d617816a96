// Where `mod x;` finds its file: beside a file that owns its folder, in the
// folder named for one that does not, through inline modules and `#[path]`.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tools/expand/module_tree.hpp"

namespace vireo::expand {
namespace {

namespace fs = std::filesystem;

// Builds a real folder tree on disk, then asks `module_file` for each declaration and compares
// both the file found and the module path it reports.
TEST(ModuleTree, FindsTheFileOfEachForm) {
  // The clock count goes into the folder's name, so that a run does not meet the files of another
  // one.
  auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  fs::path root = fs::temp_directory_path() / ("module_tree_test_" + std::to_string(now));
  const char* files[] = {"src/lib.rs",      "src/net.rs",      "src/net/tcp.rs", "src/net/a/b.rs",
                         "src/deep/mod.rs", "src/deep/c.rs",   "src/gen/odd.rs", "src/gen/child.rs",
                         "src/net/p/q.rs",  "src/inl/x/mod.rs"};
  for (const char* f : files) {
    // An `ofstream` creates no folders, so each file's parent must exist before it is opened.
    fs::create_directories((root / f).parent_path());
    std::ofstream(root / f) << "\n";
  }
  // The inline modules that cases name in `around`; `p_dir` also carries a `#[path]` of its own,
  // which names its folder.
  ModuleDecl a{"a", std::nullopt, true, {}};
  ModuleDecl inl{"inl", std::nullopt, true, {}};
  ModuleDecl p_dir{"p", std::string("p"), true, {}};
  // The last field says whether the file owns its folder: `lib.rs` looks for children in `src`,
  // while `net.rs`, with false, looks in `src/net`.
  ModuleFile lib{root / "src/lib.rs", {}, true};
  ModuleFile net{root / "src/net.rs", {"net"}, false};
  ModuleFile deep{root / "src/deep/mod.rs", {"deep"}, true};
  ModuleFile odd{root / "src/gen/odd.rs", {"odd"}, true};  // a #[path] file owns its folder
  struct Case {
    const ModuleFile* parent;
    std::vector<const ModuleDecl*> around;
    ModuleDecl decl;
    const char* found;  // relative to root; null when none is
    std::vector<std::string> module_path;
  };
  // For `b` inside inline `a` of `net.rs`: the file does not own its folder, so the search starts
  // in `src/net`, `a` adds a folder, and `src/net/a/b.rs` is found, with module path net, a, b.
  const Case cases[] = {
      {&lib, {}, {"net", std::nullopt, false, {}}, "src/net.rs", {"net"}},
      {&lib, {}, {"deep", std::nullopt, false, {}}, "src/deep/mod.rs", {"deep"}},
      {&net, {}, {"tcp", std::nullopt, false, {}}, "src/net/tcp.rs", {"net", "tcp"}},
      {&net, {&a}, {"b", std::nullopt, false, {}}, "src/net/a/b.rs", {"net", "a", "b"}},
      {&deep, {}, {"c", std::nullopt, false, {}}, "src/deep/c.rs", {"deep", "c"}},
      {&lib, {}, {"odd", std::string("gen/odd.rs"), false, {}}, "src/gen/odd.rs", {"odd"}},
      {&odd, {}, {"child", std::nullopt, false, {}}, "src/gen/child.rs", {"odd", "child"}},
      // Inside an inline module a #[path] counts from the module's folder.
      {&net, {&p_dir}, {"q", std::string("q.rs"), false, {}}, "src/net/p/q.rs", {"net", "p", "q"}},
      {&lib, {&inl}, {"x", std::nullopt, false, {}}, "src/inl/x/mod.rs", {"inl", "x"}},
      {&lib, {}, {"absent", std::nullopt, false, {}}, nullptr, {}},
  };
  for (const Case& c : cases) {
    // Fresh for each case, since the failing case compares the whole list.
    std::vector<fs::path> tried;
    std::optional<ModuleFile> got = module_file(*c.parent, c.around, c.decl, tried);
    if (c.found == nullptr) {
      EXPECT_FALSE(got.has_value()) << c.decl.name;
      // Both candidates are reported in this order, `absent.rs` before `absent/mod.rs`. The names
      // are fixed here, so another case with a null `found` would need its own expected list.
      EXPECT_EQ(tried, (std::vector<fs::path>{root / "src/absent.rs", root / "src/absent/mod.rs"}));
      continue;
    }
    ASSERT_TRUE(got.has_value()) << c.decl.name;
    EXPECT_EQ(got->file, root / c.found) << c.decl.name;
    EXPECT_EQ(got->module_path, c.module_path) << c.decl.name;
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace vireo::expand
