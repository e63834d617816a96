// Slice and the table searches of base/: the bounds, read at the places an
// off-by-one shows (empty, first, last, between, past either end).
#include <gtest/gtest.h>

#include "host/base/search.hpp"
#include "host/base/slice.hpp"

namespace vireo {
namespace {

TEST(Slice, ViewsARunInPlace) {
  int values[] = {4, 5, 6};
  Slice<int> all(values, values + 3);
  EXPECT_EQ(all.size(), 3u);
  EXPECT_FALSE(all.empty());
  EXPECT_EQ(all.front(), 4);
  EXPECT_EQ(all.back(), 6);
  EXPECT_EQ(all.data(), values);
  all[1] = 50;  // writes through to the elements
  EXPECT_EQ(values[1], 50);
  int sum = 0;
  for (int v : all) sum += v;
  EXPECT_EQ(sum, 60);
  Slice<int> none(values + 1, values + 1);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.size(), 0u);
  EXPECT_TRUE(Slice<const int>().empty());
}

TEST(Search, FindsBoundsAsTheStandardDoes) {
  const int table[] = {1, 3, 3, 3, 7};
  struct Case {
    int key;
    size_t lower;  // first element not less than key
    size_t upper;  // first element greater than key
  };
  const Case cases[] = {
      {0, 0, 0}, {1, 0, 1}, {2, 1, 1}, {3, 1, 4}, {5, 4, 4}, {7, 4, 5}, {9, 5, 5},
  };
  auto less = [](int a, int b) { return a < b; };
  for (const Case& c : cases) {
    EXPECT_EQ(lower_bound(table, end_of(table), c.key, less) - table, c.lower) << c.key;
    EXPECT_EQ(upper_bound(table, end_of(table), c.key, less) - table, c.upper) << c.key;
  }
  const int* empty = table;
  EXPECT_EQ(lower_bound(empty, empty, 3, less), empty);
  EXPECT_EQ(upper_bound(empty, empty, 3, less), empty);
}

// The generated tables are ranges searched by their start, as the lexer's
// character classes do.
TEST(Search, FindsTheRangeThatHoldsAKey) {
  struct Range {
    char32_t lo, hi;
  };
  const Range ranges[] = {{0x10, 0x1f}, {0x30, 0x30}, {0x100, 0x2ff}};
  auto holds = [&](char32_t c) {
    const Range* it =
        upper_bound(ranges, end_of(ranges), c, [](char32_t v, const Range& r) { return v < r.lo; });
    return it != ranges && c <= it[-1].hi;
  };
  struct Case {
    char32_t c;
    bool held;
  };
  const Case cases[] = {{0x0f, false}, {0x10, true},  {0x1f, true},  {0x20, false}, {0x30, true},
                        {0x31, false}, {0x100, true}, {0x2ff, true}, {0x300, false}};
  for (const Case& c : cases) EXPECT_EQ(holds(c.c), c.held) << std::hex << uint32_t(c.c);
}

}  // namespace
}  // namespace vireo
