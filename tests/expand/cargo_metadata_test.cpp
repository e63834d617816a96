// What the viewer takes from cargo's metadata, and what it refuses.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "tools/expand/cargo_metadata.hpp"

namespace vireo::expand {
namespace {

// An `app` whose library depends on the runtime as `rt`, with only `rt`
// resolved for it; and `other`, a second member.
constexpr const char* metadata = R"({
  "packages": [
    {"id": "app 0.1", "name": "app", "targets": [
      {"name": "app", "kind": ["bin"], "src_path": "/w/app/src/main.rs", "edition": "2024"},
      {"name": "app", "kind": ["rlib"], "src_path": "/w/app/src/lib.rs", "edition": "2024"},
      {"name": "build-script-build", "kind": ["custom-build"], "src_path": "/w/app/build.rs"}]},
    {"id": "vireo 0.1", "name": "vireo", "targets": []},
    {"id": "other 0.1", "name": "other", "targets": [
      {"name": "other", "kind": ["bin"], "src_path": "/w/other/src/main.rs"}]}],
  "workspace_members": ["app 0.1", "other 0.1"],
  "resolve": {"root": null, "nodes": [
    {"id": "app 0.1", "features": ["default", "fast"], "deps": [{"name": "rt", "pkg": "vireo 0.1"}]},
    {"id": "vireo 0.1", "features": ["rt"], "deps": []},
    {"id": "other 0.1", "features": [], "deps": []}]}
})";

// Gives the crate info or the refusal message. JSON that doesn't parse fails the test here, yet a
// string is still returned, so the empty optional is never dereferenced.
std::variant<CrateInfo, std::string> read(const char* json, const Options& options) {
  std::optional<Json> j = parse_json(json);
  EXPECT_TRUE(j.has_value());
  return j ? read_crate(*j, options) : std::variant<CrateInfo, std::string>("no JSON");
}

// Walks one package with everything set and one with almost nothing, over the same metadata.
TEST(CargoMetadata, ReadsPackageTargetAndRuntime) {
  Options options;
  // The workspace has two members, so a package has to be named; SaysWhatIsMissing covers the
  // refusal.
  options.package = "app";
  auto got = read(metadata, options);
  ASSERT_TRUE(std::holds_alternative<CrateInfo>(got)) << std::get<std::string>(got);
  const CrateInfo& info = std::get<CrateInfo>(got);
  // The JSON lists the binary before the library, so the order of the targets can't be what
  // decides. The kind is written "rlib" there and comes out as "lib".
  EXPECT_EQ(info.target.kind, "lib");  // the library comes first by default
  EXPECT_EQ(info.target.root, "/w/app/src/lib.rs");
  EXPECT_EQ(info.target.edition, "2024");
  // Follows the dependency to the `vireo 0.1` node, whose resolved features hold only "rt".
  EXPECT_EQ(info.runtime, Runtime::Rt);
  // This is the name the dependency has inside `app`, not the package's own name `vireo`.
  EXPECT_EQ(info.runtime_crate, "rt");
  EXPECT_EQ(info.features, (std::vector<std::string>{"default", "fast"}));
  // The "custom-build" target shows up as this flag.
  EXPECT_TRUE(info.has_build_script);

  // `other` has only a binary, so the default choice falls through to it.
  options.package = "other";
  got = read(metadata, options);
  ASSERT_TRUE(std::holds_alternative<CrateInfo>(got));
  EXPECT_EQ(std::get<CrateInfo>(got).target.edition, "2015");  // none written
  // Its node lists no dependencies, hence no runtime.
  EXPECT_EQ(std::get<CrateInfo>(got).runtime, std::nullopt);
}

// Each case stops at a different step: choosing the package, finding it, finding a target of the
// asked kind, finding one by name, and reading the package's fields.
TEST(CargoMetadata, SaysWhatIsMissing) {
  struct Case {
    const char* json;
    std::optional<std::string> package;
    TargetChoice target;
    const char* message;
  };
  // The last case has a single member, so no choice is needed and reading gets as far as the
  // package that has only an id.
  const Case cases[] = {
      {metadata,
       std::nullopt,
       {},
       "the workspace has several packages; choose one with -p (app, other)"},
      {metadata, "nope", {}, "no package `nope` in the workspace (its packages: app, other)"},
      {metadata, "other", {TargetKind::Lib, ""}, "package `other` has no library"},
      {metadata, "app", {TargetKind::Test, "it"}, "package `app` has no test target `it`"},
      {R"({"packages": [{"id": "x"}], "workspace_members": ["x"], "resolve": null})",
       std::nullopt,
       {},
       "cargo metadata describes a package without its name or targets"},
  };
  for (const Case& c : cases) {
    Options options;
    options.package = c.package;
    options.target = c.target;
    auto got = read(c.json, options);
    // Must stay an ASSERT: std::get on the next line throws if a CrateInfo came back.
    ASSERT_TRUE(std::holds_alternative<std::string>(got)) << c.message;
    // Compares the whole text, so the order in which the packages are listed counts as well.
    EXPECT_EQ(std::get<std::string>(got), c.message);
  }
}

}  // namespace
}  // namespace vireo::expand
