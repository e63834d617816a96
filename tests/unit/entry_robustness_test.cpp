// The entry attributes on hostile input: deep nesting, large bodies, and
// many threads at once.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "entry_expansion.hpp"
#include "host/base/arena.hpp"
#include "host/boundary/abi.h"
#include "standalone/standalone_host.hpp"

namespace vireo::entry {
namespace {

std::string nested(size_t depth) { return std::string(depth, '(') + "x" + std::string(depth, ')'); }

// The body's statements are carried, not read: a 100,000-deep group is one
// token tree, and no group inside the body is ever fetched.
TEST(EntryRobustness, DeepBodyIsCarriedUnopened) {
  standalone::Host host;
  std::string item = "async fn main() { let v = " + nested(100000) + "; }";
  TokenStream args = host.stream("flavor = \"current_thread\"", "a");
  TokenStream fn = host.stream(item);
  size_t before = host.groups_fetched();
  standalone::Expanded out = host.expand_attribute(vireo_main, args, fn);
  ASSERT_FALSE(out.failed) << out.message;
  EXPECT_TRUE(testing::take_apart(host, out.tokens).errors.empty());
  // The parameter list and the body, nothing below them.
  EXPECT_LE(host.groups_fetched() - before, 2u);
}

// Deep argument values end in an error, not in a stack overflow.
TEST(EntryRobustness, DeepArgumentFailsCleanly) {
  standalone::Host host;
  std::string args = "worker_threads = " + nested(100000);
  standalone::Expanded out = host.expand_attribute(vireo_main, args, "async fn main() {}");
  ASSERT_FALSE(out.failed) << out.message;
  EXPECT_EQ(testing::take_apart(host, out.tokens).errors.size(), 1u);
}

// The core keeps no state, so hosts on several threads expand at once.
TEST(EntryRobustness, ExpandsOnManyThreadsAtOnce) {
  std::vector<std::string> results(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < results.size(); ++i) {
    threads.emplace_back([&results, i] {
      ScratchArena arena;  // this thread's trees go with it
      standalone::Host host;
      for (int n = 0; n < 50; ++n) {
        standalone::Expanded out = host.expand_attribute(
            vireo_test, "flavor = \"local\", crate = \"my_rt\"", "async fn t() -> u8 { f(); 1 }");
        results[i] = standalone::to_text(out.tokens);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (const std::string& r : results) EXPECT_EQ(r, results[0]);
}

}  // namespace
}  // namespace vireo::entry
