// Which attribute paths name which of the plug-in's entries.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/boundary/abi.h"
#include "tools/expand/options.hpp"

namespace vireo::expand {

// One of the eight entries.
struct Entry {
  std::string_view name;
  VireoAttributeEntry attribute = nullptr;  // main to test_fail
  VireoFunctionEntry function = nullptr;    // the select helpers
};

// The entry called `name`, or null.
const Entry* entry_named(std::string_view name);

class Bindings {
 public:
  // The runtime's choice for `vireo::main` / `vireo::test`, and the aliases;
  // a message when an alias is malformed.
  static std::variant<Bindings, std::string> make(Runtime runtime,
                                                  const std::vector<Alias>& aliases);

  // The attribute entry that a path (segments, leading `::` dropped) names.
  const Entry* attribute(const std::vector<std::string_view>& segments) const;

  // Binds `name` + rest for every bound path `target` + rest: a `use` of an
  // entry (`use vireo::main;`), of a crate (`use vireo as rt;`) or a glob
  // (`use vireo::*;`, `name` empty). Whether anything was bound.
  bool alias(const std::vector<std::string>& name, const std::vector<std::string>& target);

  // Whether a bound path starts with the segment `first` (a crate of entries).
  bool knows_prefix(std::string_view first) const;

 private:
  struct Binding {
    std::vector<std::string> segments;
    const Entry* entry;
  };
  void bind(std::vector<std::string> segments, const Entry* entry);

  std::vector<Binding> bindings_;
};

}  // namespace vireo::expand
