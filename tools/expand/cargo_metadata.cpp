/*
 * Runs `cargo metadata` and takes from its JSON the package, the target and the runtime's
 * features. `load_crate` handles the process and the lock file, then hands the parsed document to
 * `read_crate`, which needs no process of its own. Failures travel as the string in each variant
 * and are passed up unchanged. The helpers hand around pointers into the document, which must
 * outlive them; the CrateInfo returned holds copies.
 */
#include "tools/expand/cargo_metadata.hpp"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "tools/expand/process.hpp"

namespace vireo::expand {
namespace {

namespace fs = std::filesystem;

// Lets `items` return a reference even when there is no array, so a missing key reads as an empty
// list and the loops over it need no null check.
const std::vector<Json> no_items;

const std::vector<Json>& items(const Json* array) {
  return array != nullptr && array->kind == Json::Kind::Array ? array->items : no_items;
}

std::vector<std::string> strings(const Json* array) {
  std::vector<std::string> out;
  for (const Json& j : items(array)) out.emplace_back(j.str());
  return out;
}

bool contains(const std::vector<std::string>& list, std::string_view s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// The first object in the array whose `key` holds `value`, or null. Objects without the key are
// passed over.
const Json* find_by(const Json* array, std::string_view key, std::string_view value) {
  for (const Json& j : items(array)) {
    const Json* v = j.get(key);
    if (v != nullptr && v->str() == value) return &j;
  }
  return nullptr;
}

// Cargo gives a target a list of kinds. A library of kinds `cdylib` and `rlib` becomes plain
// `lib`, so that `choose_target` has one name to compare; other targets keep their first kind.
std::string kind_of(const Json& target) {
  std::vector<std::string> kinds = strings(target.get("kind"));
  if (kinds.empty()) return "";
  for (const char* lib : {"lib", "rlib", "dylib", "cdylib", "staticlib", "proc-macro"}) {
    if (contains(kinds, lib)) return "lib";
  }
  return kinds[0];
}

std::string names_of(const std::vector<const Json*>& list) {
  std::string out;
  for (const Json* j : list) {
    const Json* name = j->get("name");
    out += (out.empty() ? "" : ", ") + std::string(name != nullptr ? name->str() : "?");
  }
  return out;
}

// -p NAME among the workspace members; else the package of the manifest.
std::variant<const Json*, std::string> choose_package(const Json& metadata,
                                                      const Options& options) {
  const Json* packages = metadata.get("packages");
  std::vector<std::string> members = strings(metadata.get("workspace_members"));
  std::vector<const Json*> member_packages;
  for (const Json& p : items(packages)) {
    if (contains(members, p.get("id") ? p.get("id")->str() : "")) member_packages.push_back(&p);
  }
  // Only workspace members are searched, so `-p` with the name of a mere dependency gives the
  // message.
  if (options.package) {
    for (const Json* p : member_packages) {
      if (p->get("name") && p->get("name")->str() == *options.package) return p;
    }
    return "no package `" + *options.package +
           "` in the workspace (its packages: " + names_of(member_packages) + ")";
  }
  const Json* resolve = metadata.get("resolve");
  const Json* root = resolve != nullptr ? resolve->get("root") : nullptr;
  // In a virtual workspace cargo writes `root` as null, which is present but no string; the choice
  // then falls to the members.
  if (root != nullptr && root->kind == Json::Kind::String) {
    if (const Json* p = find_by(packages, "id", root->str())) return p;
  }
  // A single member leaves no doubt, so no `-p` is needed.
  if (member_packages.size() == 1) return member_packages[0];
  return "the workspace has several packages; choose one with -p (" + names_of(member_packages) +
         ")";
}

std::string_view kind_name(TargetKind kind) {
  switch (kind) {
    case TargetKind::Bin:
      return "bin";
    case TargetKind::Test:
      return "test";
    case TargetKind::Example:
      return "example";
    // Default ends up here too, but `choose_target` deals with Default and Lib before it asks for
    // a name.
    default:
      return "lib";
  }
}

// One pass finds the first target that fits and collects the binaries for the fallback. Without a
// choice the library wins, then a sole binary; with binaries `a` and `b` and no library, the
// message lists both. It reads names and `src_path` without a null check, so `has_fields` must
// have passed first.
std::variant<CrateTarget, std::string> choose_target(const Json& package,
                                                     const TargetChoice& choice) {
  std::vector<const Json*> bins;
  const Json* chosen = nullptr;
  for (const Json& t : items(package.get("targets"))) {
    std::string kind = kind_of(t);
    std::string_view name = t.get("name") ? t.get("name")->str() : "";
    if (kind == "bin") bins.push_back(&t);
    // A library is matched by kind alone, since a package has at most one; the other kinds need
    // the name as well.
    bool wanted = choice.kind == TargetKind::Default || choice.kind == TargetKind::Lib
                      ? kind == "lib"
                      : kind == kind_name(choice.kind) && name == choice.name;
    if (wanted && chosen == nullptr) chosen = &t;
  }
  std::string package_name(package.get("name")->str());
  if (chosen == nullptr && choice.kind == TargetKind::Default) {
    if (bins.size() == 1) chosen = bins[0];
    if (bins.size() > 1) {
      return "package `" + package_name + "` has several binaries; choose one with --bin (" +
             names_of(bins) + ")";
    }
  }
  if (chosen == nullptr) {
    std::string what = choice.kind == TargetKind::Default ? "library or binary"
                       : choice.kind == TargetKind::Lib
                           ? "library"
                           : std::string(kind_name(choice.kind)) + " target `" + choice.name + "`";
    return "package `" + package_name + "` has no " + what;
  }
  const Json* edition = chosen->get("edition");
  // 2015 is the edition cargo itself assumes when a manifest names none.
  return CrateTarget{std::string(chosen->get("name")->str()), kind_of(*chosen),
                     std::filesystem::path(std::string(chosen->get("src_path")->str())),
                     edition != nullptr ? std::string(edition->str()) : "2015"};
}

Runtime runtime_of(const std::vector<std::string>& features) {
  // Tested before `rt`, because a list with both features has to give MultiThread.
  if (contains(features, "rt-multi-thread")) return Runtime::MultiThread;
  if (contains(features, "rt")) return Runtime::Rt;
  return Runtime::None;
}

// Checks the fields that `choose_target` and `read_crate` dereference unconditionally, so it has
// to run before they use the package.
bool has_fields(const Json& package) {
  for (const char* key : {"id", "name", "targets"}) {
    if (package.get(key) == nullptr) return false;
  }
  for (const Json& t : items(package.get("targets"))) {
    if (!t.get("name") || !t.get("src_path")) return false;
  }
  return true;
}

// The folders from the manifest's up to the file system's root that hold
// no Cargo.lock: the workspace root that cargo finds is one of them.
std::vector<fs::path> folders_without_lock(const std::optional<std::string>& manifest_path) {
  std::error_code ec;
  // Made absolute before its parent is taken, because a bare `Cargo.toml` has an empty parent
  // path.
  fs::path dir = manifest_path ? fs::absolute(fs::path(*manifest_path), ec).parent_path()
                               : fs::current_path(ec);
  std::vector<fs::path> out;
  // When the starting folder cannot be found the list is empty, and `remove_new_lock` then removes
  // nothing.
  if (ec) return out;
  // Canonical form, as `remove_new_lock` looks its canonical workspace root up in this list and
  // would miss a path spelled another way.
  for (fs::path at = fs::weakly_canonical(dir, ec);; at = at.parent_path()) {
    if (!fs::exists(at / "Cargo.lock", ec)) out.push_back(at);
    // The root folder is its own parent. Testing this after the push gets the root into the list
    // as well.
    if (at == at.parent_path()) break;
  }
  return out;
}

// Deletes the workspace's Cargo.lock only if its folder is in `lockless`, that is, had none before
// cargo ran; a lock file that was already there stays. A failed removal is ignored and does not
// stop the expansion.
void remove_new_lock(const fs::path& workspace_root, const std::vector<fs::path>& lockless) {
  std::error_code ec;
  fs::path root = fs::weakly_canonical(workspace_root, ec);
  if (ec || std::find(lockless.begin(), lockless.end(), root) == lockless.end()) return;
  fs::remove(root / "Cargo.lock", ec);
}

}  // namespace

std::variant<CrateInfo, std::string> read_crate(const Json& metadata, const Options& options) {
  auto package = choose_package(metadata, options);
  if (auto* message = std::get_if<std::string>(&package)) return *message;
  const Json& p = *std::get<const Json*>(package);
  if (!has_fields(p)) return "cargo metadata describes a package without its name or targets";
  auto target = choose_target(p, options.target);
  if (auto* message = std::get_if<std::string>(&target)) return *message;
  CrateInfo info;
  info.package = std::string(p.get("name")->str());
  info.target = std::move(std::get<CrateTarget>(target));
  for (const Json& t : items(p.get("targets"))) {
    // Cargo lists a build script as a target of its own, of kind `custom-build`.
    info.has_build_script = info.has_build_script || kind_of(t) == "custom-build";
  }
  const Json* resolve = metadata.get("resolve");
  const Json* node = resolve ? find_by(resolve->get("nodes"), "id", p.get("id")->str()) : nullptr;
  // Without a resolved node the features stay empty and the runtime unset, but package and target
  // are still returned.
  if (node == nullptr) return info;
  info.features = strings(node->get("features"));
  // The dependency whose package is the runtime, under whatever name.
  for (const Json& dep : items(node->get("deps"))) {
    const Json* id = dep.get("pkg");
    const Json* dep_package = id ? find_by(metadata.get("packages"), "id", id->str()) : nullptr;
    // Compares the package's own name, not the dependency's. With `rt = { package = "vireo" }` the
    // dependency is called `rt` but its package is `vireo`, and `runtime_crate` becomes `rt`.
    if (dep_package == nullptr || !dep_package->get("name") ||
        dep_package->get("name")->str() != runtime_package) {
      continue;
    }
    const Json* dep_node = find_by(resolve->get("nodes"), "id", id->str());
    info.runtime =
        runtime_of(dep_node ? strings(dep_node->get("features")) : std::vector<std::string>{});
    info.runtime_crate = dep.get("name") ? std::string(dep.get("name")->str()) : "vireo";
    break;
  }
  return info;
}

std::variant<CrateInfo, std::string> load_crate(const Options& options) {
  const char* cargo = std::getenv("CARGO");
  // Quiet, offline, and the lock file it writes into a crate that had none
  // taken away again (`--locked` would refuse that crate instead).
  std::vector<std::string> argv{cargo != nullptr && *cargo != '\0' ? cargo : "cargo",
                                "metadata",
                                "--format-version",
                                "1",
                                "--quiet",
                                "--offline"};
  if (options.manifest_path) {
    argv.push_back("--manifest-path");
    argv.push_back(*options.manifest_path);
  }
  // Must come before cargo runs. Afterwards a newly written Cargo.lock would already exist, its
  // folder would be missing from the list, and the file would be left behind.
  std::vector<fs::path> lockless = folders_without_lock(options.manifest_path);
  auto done = run_program(argv, "");
  // No result means the program could not be run at all; a nonzero status, tested next, means
  // cargo ran and refused.
  if (!done) return "cannot run `" + argv[0] + "`: is cargo on PATH?";
  if (done->status != 0) return "`cargo metadata` failed";
  std::optional<Json> metadata = parse_json(done->out);
  if (!metadata) return "`cargo metadata` gave output that is not JSON";
  if (const Json* root = metadata->get("workspace_root")) {
    remove_new_lock(fs::path(std::string(root->str())), lockless);
  }
  return read_crate(*metadata, options);
}

}  // namespace vireo::expand
