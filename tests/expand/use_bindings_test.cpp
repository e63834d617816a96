// What `use` and `extern crate` items bind, and what the bindings then name.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "standalone/standalone_host.hpp"
#include "tools/expand/use_bindings.hpp"

namespace vireo::expand {
namespace {

// Plain trees hold their groups' contents.
const GroupLoader plain = [](const TokenTree& group) { return group.stream(); };

// The separator goes in only once something has been written, so an empty path gives an empty
// string and a single name stands alone.
std::string joined(const std::vector<std::string>& path) {
  std::string out;
  for (const std::string& s : path) out += (out.empty() ? "" : "::") + s;
  return out;
}

TEST(UseBindings, ReadsEveryForm) {
  struct Case {
    const char* source;
    // Compared in order, as the items stand in the source. A glob has an empty name, so `use
    // vireo::*;` reads " = vireo".
    std::vector<std::string> bindings;  // "name = target"
  };
  const Case cases[] = {
      {"use vireo::main;", {"main = vireo::main"}},
      {"pub(crate) use ::vireo::test as vtest;", {"vtest = vireo::test"}},
      {"use vireo::{self as rt, main, runtime::{Builder}};",
       {"rt = vireo", "main = vireo::main", "Builder = vireo::runtime::Builder"}},
      {"use vireo::*;", {" = vireo"}},
      {"use *; use ::*;", {}},  // a glob of no path binds nothing
      {"use vireo::main as _;", {}},
      {"extern crate vireo as my_rt;", {"my_rt = vireo"}},
      {"mod m { fn f() { use vireo::test; } }", {"test = vireo::test"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    // `plain` opens the groups, which is how the `use` inside `mod m { fn f() { ... } }` is
    // reached.
    for (const UseBinding& u : use_bindings(standalone::lex_plain(c.source), plain)) {
      got.push_back(joined(u.name) + " = " + joined(u.target));
    }
    EXPECT_EQ(got, c.bindings) << c.source;
  }
}

// Follows renamed imports through to the entry for the chosen runtime: with `Runtime::Rt`, `check`
// stands for `vireo::test` and so gives `test_rt`.
TEST(UseBindings, NameEntriesThroughTheRuntime) {
  auto made = Bindings::make(Runtime::Rt, {});
  ASSERT_TRUE(std::holds_alternative<Bindings>(made));
  // A reference into the variant, so `bind_uses` below adds to the bindings held by `made`.
  Bindings& b = std::get<Bindings>(made);
  bind_uses(standalone::lex_plain("use vireo::{self as rt, test as check}; use std::io;"), plain,
            b);
  struct Case {
    std::vector<std::string_view> path;
    const char* entry;  // null: unbound
  };
  // `io` is imported but leads to no entry; `main` alone is unbound because only `rt` and `check`
  // were brought in, so it must be written `rt::main`.
  const Case cases[] = {
      {{"check"}, "test_rt"}, {{"rt", "main"}, "main_rt"}, {{"rt", "test"}, "test_rt"},
      {{"io"}, nullptr},      {{"main"}, nullptr},
  };
  for (const Case& c : cases) {
    const Entry* e = b.attribute(c.path);
    if (c.entry == nullptr) {
      EXPECT_EQ(e, nullptr) << c.path[0];
    } else {
      // Stops the test on null, before `e` is read.
      ASSERT_NE(e, nullptr) << c.path[0];
      EXPECT_EQ(e->name, c.entry);
    }
  }
  // `rt` names the crate, so paths can start with it; `check` names a single attribute and is no
  // prefix.
  EXPECT_TRUE(b.knows_prefix("rt"));
  EXPECT_FALSE(b.knows_prefix("check"));
}

}  // namespace
}  // namespace vireo::expand
