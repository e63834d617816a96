// Result, VIREO_TRY / VIREO_CHECK and the hole filler every message table uses.
#include "host/tokens/result.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "host/base/box.hpp"
#include "host/base/fill_holes.hpp"
#include "host/base/string.hpp"

namespace vireo {
namespace {

// Negative input takes the error side, marked with Span 7 so that tests can recognize it later;
// zero and above arrive in a Box, which callers must unwrap.
Result<Box<int>> boxed(int v) {
  if (v < 0) return SyntaxError::at(Span{7}, "negative");
  return box(v);
}

Result<int> doubled(int v) {
  // The macro declares held from the value side, or returns boxed's error from doubled at once, so
  // the dereference below runs only on a value.
  VIREO_TRY(Box<int> held, boxed(v));
  return *held * 2;
}

struct Pair {
  int first = 0;
  int second = 0;
};

Result<Pair> pair_of(int a, int b) {
  Pair p;
  // Here the macro assigns to an existing field instead of declaring a variable. With (2, -1),
  // first becomes 4 and the next line returns the error, so the half-filled pair never leaves the
  // function.
  VIREO_TRY(p.first, doubled(a));
  VIREO_TRY(p.second, doubled(b));
  return p;
}

// Unbraced bodies: VIREO_CHECK is one statement, so the `else` stays with
// its own `if`.
Result<int> checked(bool check_first, int v) {
  // The result tells which branch ran: 0 means the check ran and passed, 1 means the else did.
  int taken = 0;
  if (check_first)
    VIREO_CHECK(doubled(v));
  else
    taken = 1;
  return taken;
}

TEST(Result, TryDeclaresAssignsAndPassesTheErrorOnUnchanged) {
  Result<Pair> ok = pair_of(2, 3);
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok->first, 4);
  EXPECT_EQ(ok->second, 6);

  Result<Pair> failed = pair_of(2, -1);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().message, "negative");
  // One span given to SyntaxError::at serves as both start and end, and both survive the trip
  // through doubled and pair_of.
  EXPECT_EQ(failed.error().start.id, 7u);
  EXPECT_EQ(failed.error().end.id, 7u);
}

TEST(Result, CheckIsOneStatement) {
  EXPECT_EQ(*checked(true, 5), 0);
  // doubled(-5) would fail, so getting 1 shows that the check was skipped.
  EXPECT_EQ(*checked(false, -5), 1);
  Result<int> failed = checked(true, -5);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().message, "negative");
}

// The union's members are built by hand: every change of side must build
// the new one from the right member.
TEST(Result, CopiesMovesAndAssignsEitherSide) {
  using Text = Result<String>;
  Text value(String(40, 'v'));
  Text error = SyntaxError::at(Span{1}, "unused");

  Text copy = value;
  EXPECT_EQ(*copy, std::string(40, 'v'));
  copy = error;
  ASSERT_FALSE(copy.ok());
  EXPECT_EQ(copy.error().message, "unused");
  // copy holds an error at this point, so this move crosses back to the value side.
  copy = std::move(value);
  ASSERT_TRUE(copy.ok());
  EXPECT_EQ(*copy, std::string(40, 'v'));

  Result<Box<int>> moved = boxed(9);
  Result<Box<int>> target = boxed(-1);
  target = std::move(moved);
  ASSERT_TRUE(target.ok());
  EXPECT_EQ(**target, 9);
}

TEST(FillHoles, ReplacesNamedHolesOnly) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"expected {what}", "expected `,`"},
      {"{what}{what}", "`,``,`"},
      {"`{field}` and {what}", "`worker_threads` and `,`"},
      {"{other} stays", "{other} stays"},
      {"{} stays", "{} stays"},
      {"ends in {what", "ends in {what"},
      {"{", "{"},
  };
  // Both names are supplied to each case, so `{other}` and `{}` stay because nothing matches them,
  // and `{what` stays because its brace never closes.
  for (const Case& c : cases) {
    EXPECT_EQ(fill_holes(c.text, {{"what", "`,`"}, {"field", "worker_threads"}}), c.want) << c.text;
  }
}

// A value is quoted up to 200 characters; a longer one is cut where a
// character starts and marked with "…".
TEST(FillHoles, CutsALongValue) {
  const std::string cut = "\xE2\x80\xA6";
  auto times = [](const std::string& s, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
  };
  struct Case {
    std::string value;
    std::string want;
  } cases[] = {
      {times("a", 200), times("a", 200)},
      {times("a", 201), times("a", 200) + cut},
      {times("\xC3\xA9", 200), times("\xC3\xA9", 200)},  // é, 2 bytes
      {times("a", 199) + "\xF0\x9F\xA6\x80"
                         "b",
       times("a", 199) + "\xF0\x9F\xA6\x80" + cut},
      {times("\xE2\x82\xAC", 5000), times("\xE2\x82\xAC", 200) + cut},  // €, 3 bytes
  };
  for (const Case& c : cases) {
    std::string got(fill_holes("`{v}`.", {{"v", c.value}}));
    EXPECT_EQ(got, "`" + c.want + "`.") << c.value.size() << " bytes";
  }
}

}  // namespace
}  // namespace vireo
