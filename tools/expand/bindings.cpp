/*
 * Maps the paths written in attributes to the plug-in's entries. `make` starts the list with the
 * runtime's choice, the `vireo_macros` names and the user's aliases; `alias` derives further paths
 * from those already bound, and `attribute` looks a path up. `bind` keeps one binding for each
 * path, so the first match is the only one. Bindings point into the static table of entries and do
 * not own them.
 */
#include "tools/expand/bindings.hpp"

#include <algorithm>
#include <utility>

#include "host/syntax/path.hpp"

namespace vireo::expand {
namespace {

// Each entry fills one of the two pointers and leaves the other null; later code tells attribute
// entries by a non-null `attribute`.
constexpr Entry entries[] = {
#define VIREO_ATTRIBUTE_ENTRY(name) {#name, vireo_##name, nullptr},
#define VIREO_FUNCTION_ENTRY(name) {#name, nullptr, vireo_##name},
#include "host/boundary/entries.def"
};

// `main` or `test` as the runtime library binds it.
const Entry* follow_runtime(std::string_view name, Runtime runtime) {
  // For `main`, Rt gives `main_rt`, None gives `main_fail`, and otherwise the name stays `main`.
  std::string suffix = runtime == Runtime::Rt ? "_rt" : runtime == Runtime::None ? "_fail" : "";
  return entry_named(std::string(name) + suffix);
}

// The segments of `text` read as a path; a leading `::` changes nothing.
std::optional<std::vector<std::string>> path_segments(std::string_view text) {
  Result<Path> path = path_from_str(text, Span::call_site());
  if (!path.ok() || !path->qself.empty()) return std::nullopt;
  std::vector<std::string> out;
  for (const PathSegment& s : path->segments) {
    // Generic arguments have no place in an attribute's name, so `a::b<T>` is refused, as is a
    // path with a qualified self.
    if (!s.arguments.empty()) return std::nullopt;
    out.emplace_back(s.ident.text);
  }
  return out;
}

}  // namespace

const Entry* entry_named(std::string_view name) {
  for (const Entry& e : entries) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

// A path bound again is rebound in place: a large file repeats its `use`
// items, and every attribute looks the bindings through.
void Bindings::bind(std::vector<std::string> segments, const Entry* entry) {
  for (Binding& b : bindings_) {
    if (b.segments == segments) {
      b.entry = entry;
      return;
    }
  }
  bindings_.push_back(Binding{std::move(segments), entry});
}

std::variant<Bindings, std::string> Bindings::make(Runtime runtime,
                                                   const std::vector<Alias>& aliases) {
  Bindings b;
  b.bind({"vireo", "main"}, follow_runtime("main", runtime));
  b.bind({"vireo", "test"}, follow_runtime("test", runtime));
  for (const Entry& e : entries) {
    // These names go straight to their entry: `vireo_macros::main` is `main` whatever the runtime,
    // unlike `vireo::main` above.
    if (e.attribute != nullptr) b.bind({"vireo_macros", std::string(e.name)}, &e);
  }
  for (const Alias& a : aliases) {
    auto segments = path_segments(a.path);
    if (!segments) return "--alias: `" + a.path + "` is not a path";
    // An alias to `main` or `test` follows the runtime too, while `main_rt` and the other full
    // names are taken as they are.
    const Entry* entry = a.entry == "main" || a.entry == "test" ? follow_runtime(a.entry, runtime)
                                                                : entry_named(a.entry);
    if (entry == nullptr || entry->attribute == nullptr) {
      return "--alias: `" + a.entry + "` is not an attribute entry (main, main_rt, test, " +
             "test_rt, main_fail, test_fail)";
    }
    // Bound last, so an alias for a path bound above replaces its entry.
    b.bind(std::move(*segments), entry);
  }
  return b;
}

const Entry* Bindings::attribute(const std::vector<std::string_view>& segments) const {
  for (const Binding& b : bindings_) {
    if (std::equal(b.segments.begin(), b.segments.end(), segments.begin(), segments.end())) {
      return b.entry;
    }
  }
  return nullptr;
}

bool Bindings::alias(const std::vector<std::string>& name, const std::vector<std::string>& target) {
  // Collected first and bound after the loop, since `bind` may grow `bindings_` and so invalidate
  // the loop's iterators.
  std::vector<Binding> found;
  for (const Binding& b : bindings_) {
    // The length check has to come first: std::equal reads as many segments from the binding as
    // `target` has.
    if (b.segments.size() < target.size() ||
        !std::equal(target.begin(), target.end(), b.segments.begin())) {
      continue;
    }
    // With `vireo::main` bound, name `rt` and target `vireo` give `rt::main`; an empty name gives
    // `main`.
    std::vector<std::string> segments = name;
    segments.insert(segments.end(), b.segments.begin() + target.size(), b.segments.end());
    // An empty name with a target that is itself a full bound path leaves no segments, and there
    // is nothing to bind.
    if (!segments.empty()) found.push_back(Binding{std::move(segments), b.entry});
  }
  for (Binding& b : found) bind(std::move(b.segments), b.entry);
  return !found.empty();
}

bool Bindings::knows_prefix(std::string_view first) const {
  for (const Binding& b : bindings_) {
    // A binding of one segment, such as `main` after `use vireo::main;`, is an entry itself and no
    // prefix of one.
    if (b.segments.size() > 1 && b.segments[0] == first) return true;
  }
  return false;
}

}  // namespace vireo::expand
