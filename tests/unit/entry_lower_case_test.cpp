#include "src/entry/lower_case.hpp"

#include <gtest/gtest.h>

#include "entry_expansion.hpp"
#include "host/boundary/abi.h"

namespace vireo::entry {
namespace {

TEST(EntryLowerCase, LowersKeysLikeTheLanguage) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"WORKER_Threads", "worker_threads"},
      {"ÄÖÜ_ẞ", "äöü_ß"},
      {"ĀĂ", "āă"},        // a stride-2 run
      {"ǅ", "ǆ"},          // titlecase
      {"İx", "i\u0307x"},  // one character to two
      {"ΟΔΟΣ", "οδος"},    // a word-final sigma
      {"ΣΑ", "σα"},        // a sigma that starts a word
      {"𐐀", "𐐨"},          // outside the basic plane
      {"\u212A", "k"},     // KELVIN SIGN lowers to ASCII
      {"snake_case_9", "snake_case_9"},
  };
  for (const Case& c : cases) EXPECT_EQ(to_lower(c.in), c.out) << c.in;
}

// A key that lowers to a known one is that option; an unknown one is
// reported lowered.
TEST(EntryLowerCase, AppliesToArgumentKeys) {
  standalone::Host host;
  standalone::Expanded kelvin =
      host.expand_attribute(vireo_main, "\u212Aey = 1", "async fn main() {}");
  testing::TakenApart parts = testing::take_apart(host, kelvin.tokens);
  ASSERT_EQ(parts.errors.size(), 1u);
  EXPECT_EQ(parts.errors[0].message,
            "Unknown attribute key is specified; expected one of: `flavor`, `worker_threads`, "
            "`start_paused`, `crate`, `unhandled_panic`");
}

}  // namespace
}  // namespace vireo::entry
