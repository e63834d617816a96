// The compiler may expand on several threads at once, each with its own
// context. All eight entries run at once here on different inputs, each
// thread with its own host, and must answer exactly as they do alone. The
// thread-sanitizer build runs this to catch any shared state in the core.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "host/base/arena.hpp"
#include "host/boundary/abi.h"
#include "standalone/standalone_host.hpp"

namespace vireo {
namespace {

struct Case {
  VireoAttributeEntry attribute = nullptr;  // else `function`
  VireoFunctionEntry function = nullptr;
  const char* args = "";
  const char* input = "";
};

// Every entry, on good input and on input it rejects.
const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {.attribute = vireo_main, .input = "async fn main() { work().await; }"},
      {.attribute = vireo_main, .args = "flavor = \"current_thread\"", .input = "fn main() {}"},
      {.attribute = vireo_main_rt, .input = "async fn main() { let x = 1; x }"},
      {.attribute = vireo_main_rt, .args = "worker_threads = 0", .input = "async fn main() {}"},
      {.attribute = vireo_test,
       .args = "flavor = \"multi_thread\", worker_threads = 4",
       .input = "#[allow(unused)] async fn t() { #![deny(warnings)] a; b }"},
      {.attribute = vireo_test, .args = "start_paused = yes", .input = "async fn t() {}"},
      {.attribute = vireo_test_rt,
       .args = "crate = \"::my::rt\"",
       .input = "async fn t() -> u8 { 1 }"},
      {.attribute = vireo_test_rt, .input = "struct S;"},
      {.attribute = vireo_main_fail, .args = "flavor = \"local\"", .input = "async fn main() {}"},
      {.attribute = vireo_test_fail, .input = "enum E { A }"},
      {.function = vireo_select_priv_declare_output_enum, .input = "(_ _ _ _ _ _ _ _ _)"},
      {.function = vireo_select_priv_declare_output_enum, .input = "x"},
      {.function = vireo_select_priv_clean_pattern, .input = "Point { x: ref a, ref mut y, .. }"},
      {.function = vireo_select_priv_clean_pattern, .input = "Some(ref x) | None"},
  };
  return all;
}

// Every entry of the macro table has cases above.
TEST(Concurrency, CasesCoverEveryEntry) {
  auto has_attribute = [](VireoAttributeEntry e) {
    return std::any_of(cases().begin(), cases().end(),
                       [&](const Case& c) { return c.attribute == e; });
  };
  auto has_function = [](VireoFunctionEntry e) {
    return std::any_of(cases().begin(), cases().end(),
                       [&](const Case& c) { return c.function == e; });
  };
#define VIREO_ATTRIBUTE_ENTRY(name) EXPECT_TRUE(has_attribute(vireo_##name)) << #name;
#define VIREO_FUNCTION_ENTRY(name) EXPECT_TRUE(has_function(vireo_##name)) << #name;
#include "host/boundary/entries.def"
}

// The whole answer: failure, message, and every token with its span.
std::string expand(const Case& c) {
  standalone::Host host;
  standalone::Expanded out = c.attribute ? host.expand_attribute(c.attribute, c.args, c.input)
                                         : host.expand_function(c.function, c.input);
  return (out.failed ? "failed: " + out.message + "\n" : "") + host.dump(out.tokens);
}

TEST(Concurrency, EveryEntryOnManyThreadsAnswersAsAlone) {
  std::vector<std::string> alone;
  for (const Case& c : cases()) alone.push_back(expand(c));

  const size_t threads = 8, rounds = 40;
  std::vector<std::vector<size_t>> mismatches(threads);
  std::vector<std::thread> pool;
  for (size_t t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      ScratchArena arena;  // this thread's trees go with it
      // Each thread starts at another case, so different entries overlap.
      for (size_t r = 0; r < rounds; ++r) {
        size_t i = (t + r) % cases().size();
        if (expand(cases()[i]) != alone[i]) mismatches[t].push_back(i);
      }
    });
  }
  for (std::thread& t : pool) t.join();
  for (size_t t = 0; t < threads; ++t) {
    EXPECT_TRUE(mismatches[t].empty())
        << "thread " << t << " first differed on case " << mismatches[t].front();
  }
}

// A host that carries many expansions in a row, as a compiler's context
// does, answers the same at the last as at the first while other threads do
// the same.
TEST(Concurrency, OneHostPerThreadAcrossManyExpansions) {
  const size_t threads = 4;
  std::vector<std::string> first(threads), last(threads);
  std::vector<std::thread> pool;
  for (size_t t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      ScratchArena arena;  // this thread's trees go with it
      standalone::Host host;
      for (size_t n = 0; n < 60; ++n) {
        const Case& c = cases()[(t * 3 + n) % cases().size()];
        standalone::Expanded out = c.attribute ? host.expand_attribute(c.attribute, c.args, c.input)
                                               : host.expand_function(c.function, c.input);
        std::string text = standalone::to_text(out.tokens) + out.message;
        if (n == t) first[t] = text;
        if (n == t + cases().size() * 4) last[t] = text;
      }
    });
  }
  for (std::thread& t : pool) t.join();
  for (size_t t = 0; t < threads; ++t) EXPECT_EQ(first[t], last[t]) << "thread " << t;
}

}  // namespace
}  // namespace vireo
