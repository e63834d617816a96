// Failures inside an expansion must stop at the C ABI as a failed expansion
// with a clear message: never an abort in the compiler, never a leak (the
// address-sanitizer build checks for leaks at exit). Allocation failure is
// injected at every allocation of an expansion in turn, through a
// replacement of the global `operator new` that is inert until armed; host
// failure through a `fetch_group` that refuses from its n-th call on.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "host/boundary/abi.h"
#include "standalone/standalone_host.hpp"
#include "standalone/tree_host.hpp"

// The thread sanitizer's runtime defines `operator new` itself, and cannot
// share it; its builds skip the allocation sweeps.
#if defined(__SANITIZE_THREAD__)
#define VIREO_OWN_OPERATOR_NEW 0
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VIREO_OWN_OPERATOR_NEW 0
#endif
#endif
#ifndef VIREO_OWN_OPERATOR_NEW
#define VIREO_OWN_OPERATOR_NEW 1
#endif

namespace {

// While armed, the allocation that finds `allocations_left` at 0 fails, and
// with `keep_failing` every one after it too.
std::atomic<bool> armed{false};
std::atomic<long> allocations_left{0};
std::atomic<bool> keep_failing{false};
std::atomic<bool> failure_injected{false};

#if VIREO_OWN_OPERATOR_NEW
void* allocate(std::size_t size) {
  if (armed.load(std::memory_order_relaxed)) {
    long left = allocations_left.fetch_sub(1);
    if (left == 0 || (left < 0 && keep_failing)) {
      failure_injected = true;
      if (!keep_failing) armed = false;
      throw std::bad_alloc();
    }
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

#endif

}  // namespace

#if VIREO_OWN_OPERATOR_NEW
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace vireo {
namespace {

constexpr const char* out_of_memory = "vireo_macros ran out of memory during this expansion";
constexpr const char* host_failed = "the compiler could not hand over a token group";

struct Case {
  const char* name;
  VireoAttributeEntry attribute = nullptr;  // else `function`
  VireoFunctionEntry function = nullptr;
  const char* args = "";
  const char* input = "";
};

const std::vector<Case> cases = {
    {"main", vireo_main, nullptr, "flavor = \"current_thread\", crate = \"rt\"",
     "#[inline] async fn main() { #![allow(unused)] let x = (1, [2]); x }"},
    {"test with an error", vireo_test, nullptr, "worker_threads = 0", "async fn t() {}"},
    {"main_fail", vireo_main_fail, nullptr, "", "fn main() {}"},
    {"output enum", nullptr, vireo_select_priv_declare_output_enum, "", "(a b c d e f g h i)"},
    {"output enum failing", nullptr, vireo_select_priv_declare_output_enum, "", "x"},
    {"clean pattern", nullptr, vireo_select_priv_clean_pattern, "",
     "Some((ref a, [mut b, ..], P { c: &mut d, ref e }))"},
};

// One expansion through the raw C entry on a host whose records are all
// made before the call, so `arm` sees only the core's own allocations.
struct Call {
  standalone::TreeHost host;
  TokenStream args, input;
  VireoInStream args_in{}, input_in{};

  explicit Call(const Case& c)
      : args(standalone::lex_plain(c.args)), input(standalone::lex_plain(c.input)) {
    args_in = host.add(args);
    input_in = host.add(input);
  }

  standalone::Expanded run(const Case& c, long fail_at, bool keep) {
    VireoResult result{};
    failure_injected = false;
    keep_failing = keep;
    allocations_left = fail_at;
    armed = fail_at >= 0;
    if (c.attribute) {
      c.attribute(host.host(), args_in, input_in, &result);
    } else {
      c.function(host.host(), input_in, &result);
    }
    armed = false;
    keep_failing = false;
    standalone::Expanded e = host.read(result);
    vireo_release(&result);
    return e;
  }
};

std::string text_of(const standalone::Expanded& e) {
  return e.failed ? "failed: " + e.message : standalone::to_text(e.tokens);
}

// Fails the n-th allocation for every n until an expansion needs fewer;
// with `keep`, every allocation from the n-th on fails, so the failure path
// itself must not allocate.
void sweep_allocations(bool keep) {
  if (!VIREO_OWN_OPERATOR_NEW) GTEST_SKIP() << "the thread sanitizer owns operator new";
  for (const Case& c : cases) {
    std::string expected = text_of(Call(c).run(c, -1, false));
    long n = 0;
    for (;; ++n) {
      Call call(c);
      standalone::Expanded e = call.run(c, n, keep);
      if (!failure_injected) {
        EXPECT_EQ(text_of(e), expected) << c.name;
        break;
      }
      ASSERT_TRUE(e.failed) << c.name << ": allocation " << n << " failed unnoticed";
      ASSERT_EQ(e.message, out_of_memory) << c.name << ", allocation " << n;
    }
    EXPECT_GT(n, 0) << c.name << " allocates nothing?";
  }
}

TEST(AbiFailure, EachAllocationFailingGivesOutOfMemory) { sweep_allocations(false); }

TEST(AbiFailure, AllocationsFailingForGoodGiveOutOfMemory) { sweep_allocations(true); }

// The host refuses a group from its n-th fetch on, for every n the
// expansion reaches; what the core had already read makes no difference.
TEST(AbiFailure, HostRefusingAGroupFailsTheExpansion) {
  for (const Case& c : cases) {
    std::string expected = text_of(Call(c).run(c, -1, false));
    for (size_t n = 0;; ++n) {
      Call call(c);
      call.host.fail_fetch_from(n);
      standalone::Expanded e = call.run(c, -1, false);
      if (call.host.fetches() <= n) {
        EXPECT_EQ(text_of(e), expected) << c.name;
        break;
      }
      ASSERT_TRUE(e.failed) << c.name << ": fetch " << n << " refused unnoticed";
      EXPECT_EQ(e.message, host_failed) << c.name;
    }
  }
}

// A zeroed result releases safely, and so does a released one.
TEST(AbiFailure, ReleaseIsSafeOnEmptyAndReleasedResults) {
  VireoResult result{};
  vireo_release(&result);
  Call call(cases[0]);
  vireo_main(call.host.host(), call.args_in, call.input_in, &result);
  vireo_release(&result);
  vireo_release(&result);
  EXPECT_EQ(result.owner, nullptr);
}

}  // namespace
}  // namespace vireo
