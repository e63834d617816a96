// The core's own Vec, Option, Box and String: the cases where a hand-written
// container goes wrong (aliasing, growth, throwing copies, self-assignment).
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <utility>

#include "host/base/box.hpp"
#include "host/base/option.hpp"
#include "host/base/string.hpp"
#include "host/base/traits.hpp"
#include "host/base/vec.hpp"
#include "host/token.hpp"

namespace vireo {
namespace {

// The traits the containers choose their code by. A wrong answer from a
// compiler's builtin would show as a leak, a double destruction or a
// memcpy of a type that owns memory; each row is checked on every compiler
// that builds the tests.
struct Plain {
  int a;
  char b;
};
struct Defaulted {
  int a = 1;  // a default member initialiser: trivially copyable, not trivial
};
struct ThrowingMove {
  ThrowingMove() = default;
  ThrowingMove(ThrowingMove&&) {}
};
struct Owner {
  ~Owner() {}
};
static_assert(is_trivial_v<int> && is_trivial_v<Plain> && is_trivial_v<const char*>);
static_assert(!is_trivial_v<Defaulted> && is_trivially_copyable_v<Defaulted>);
static_assert(!is_trivial_v<Str> && is_trivially_copyable_v<Str>);
static_assert(!is_trivial_v<TokenTree> && !is_trivially_copyable_v<TokenTree>);
static_assert(is_trivially_destructible_v<Plain> && is_trivially_destructible_v<Defaulted>);
static_assert(!is_trivially_destructible_v<Owner> && !is_trivially_destructible_v<std::string>);
static_assert(!is_trivially_destructible_v<TokenTree> && !is_trivially_destructible_v<Vec<int>>);
static_assert(is_trivially_default_constructible_v<Plain> &&
              !is_trivially_default_constructible_v<Defaulted>);
static_assert(is_nothrow_move_constructible_v<TokenTree> && is_nothrow_move_constructible_v<Owner>);
static_assert(is_nothrow_move_constructible_v<Vec<std::string>>);
static_assert(!is_nothrow_move_constructible_v<ThrowingMove>);
static_assert(is_convertible_v<char*, const char*> && !is_convertible_v<const char*, char*>);
static_assert(is_convertible_v<Plain, Plain> && !is_convertible_v<int, Plain>);
static_assert(is_constructible_v<std::string, const char*, size_t> &&
              !is_constructible_v<Plain, const char*, size_t>);
static_assert(is_same_v<remove_reference_t<const int&>, const int> && !is_same_v<int, const int>);

std::string joined(const Vec<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += s + ",";
  return out;
}

// Long enough that a copy allocates, so that a stale element shows.
Vec<std::string> words(std::initializer_list<const char*> ws) {
  Vec<std::string> v;
  for (const char* w : ws) v.push_back(std::string(w) + "-with-a-long-tail");
  return v;
}

TEST(Vec, InsertsAnywhere) {
  struct Case {
    size_t at;
    const char* want;
  };
  for (Case c : {Case{0, "x,a,b,c,"}, Case{1, "a,x,b,c,"}, Case{3, "a,b,c,x,"}}) {
    Vec<std::string> v{"a", "b", "c"};
    v.insert(v.begin() + c.at, std::string("x"));
    EXPECT_EQ(joined(v), c.want) << c.at;
    Vec<std::string> w{"a", "b", "c"};
    Vec<std::string> two{"x", "y"};
    w.reserve(10);  // in place at the end, rebuilt elsewhere
    w.insert(w.begin() + c.at, two.begin(), two.begin() + 1);
    EXPECT_EQ(joined(w), c.want) << c.at;
  }
}

TEST(Vec, TakesFromItselfWhileGrowing) {
  Vec<std::string> v = words({"a", "b"});
  v.reserve(2);
  v.push_back(v[0]);  // full: the argument lives in the storage being replaced
  v.emplace_back(v[1]);
  v.insert(v.end(), v.begin(), v.end());
  EXPECT_EQ(joined(v),
            "a-with-a-long-tail,b-with-a-long-tail,a-with-a-long-tail,b-with-a-long-tail,"
            "a-with-a-long-tail,b-with-a-long-tail,a-with-a-long-tail,b-with-a-long-tail,");
}

TEST(Vec, ErasesRanges) {
  Vec<std::string> v{"a", "b", "c", "d"};
  v.erase(v.begin() + 1, v.begin() + 3);
  EXPECT_EQ(joined(v), "a,d,");
  v.erase(v.begin());
  EXPECT_EQ(joined(v), "d,");
  v.erase(v.begin(), v.begin());
  EXPECT_EQ(joined(v), "d,");
}

// Copies throw from the third on.
struct Fragile {
  static inline int copies = 0;
  std::string text;
  explicit Fragile(std::string t) : text(std::move(t)) {}
  Fragile(const Fragile& other) : text(other.text) {
    if (++copies >= 3) throw std::bad_alloc();
  }
  Fragile(Fragile&&) noexcept = default;
  Fragile& operator=(Fragile&&) noexcept = default;
};

TEST(Vec, AThrowingCopyLeavesTheArrayAsItWas) {
  for (size_t at : {size_t{0}, size_t{2}}) {
    Vec<Fragile> v;
    v.emplace_back("a");
    v.emplace_back("b");
    Vec<Fragile> more;
    for (const char* t : {"x", "y", "z"}) more.emplace_back(t);
    for (bool room : {false, true}) {
      if (room) v.reserve(8);
      Fragile::copies = 0;
      EXPECT_THROW(v.insert(v.begin() + at, more.begin(), more.end()), std::bad_alloc);
      ASSERT_EQ(v.size(), 2u);
      EXPECT_EQ(v[0].text, "a");
      EXPECT_EQ(v[1].text, "b");
    }
  }
}

TEST(Vec, ResizesAndCompares) {
  Vec<int> v(3);
  EXPECT_EQ(v, (Vec<int>{0, 0, 0}));
  v.resize(1);
  v.push_back(7);
  EXPECT_EQ(v, (Vec<int>{0, 7}));
  Vec<int> copy = v;
  const Vec<int>& same = copy;
  copy = same;
  EXPECT_EQ(copy, v);
  v.clear();
  EXPECT_TRUE(v.empty());
  EXPECT_FALSE(copy == v);
}

TEST(Option, AssignsResetsAndCompares) {
  Option<std::string> a;
  Option<std::string> b = std::string("long enough to allocate, this one");
  EXPECT_FALSE(a);
  EXPECT_FALSE(a == b);
  a = b;
  EXPECT_TRUE(a == b);
  const Option<std::string>& same = a;
  a = same;
  EXPECT_EQ(*a, "long enough to allocate, this one");
  a = none;
  EXPECT_FALSE(a.has_value());
  EXPECT_EQ(a.value_or("fallback"), "fallback");
  a.emplace("x");
  EXPECT_TRUE(a == std::string("x"));
  b = std::move(a);
  EXPECT_EQ(*b, "x");
  b.reset();
  EXPECT_TRUE(b == Option<std::string>());
}

TEST(Box, MovesItsObjectAndFreesItOnce) {
  Box<std::string> a = box(std::string("held"));
  Box<std::string> b;
  b = std::move(a);
  EXPECT_FALSE(a);
  EXPECT_EQ(*b, "held");
  Box<std::string>& same = b;
  b = std::move(same);
  EXPECT_EQ(*b, "held");
  std::string* raw = b.release();
  EXPECT_FALSE(b);
  delete raw;
}

TEST(String, AppendsEvenFromItself) {
  String s = "ab";
  s += 'c';
  s.append(s);  // the view's bytes move as the array grows
  EXPECT_EQ(s, "abcabc");
  s.append(std::string_view(s).substr(1, 2));
  EXPECT_EQ(s, "abcabcbc");
  String built = String("[") + String(3, '#') + "]";
  EXPECT_EQ(built, "[###]");
  EXPECT_TRUE(String().empty());
  EXPECT_EQ(String(0, 'x'), "");
}

TEST(String, WritesDecimals) {
  struct Case {
    uint64_t value;
    const char* text;
  };
  for (Case c : {Case{0, "0"}, Case{7, "7"}, Case{10, "10"}, Case{4096, "4096"},
                 Case{18446744073709551615u, "18446744073709551615"}}) {
    Decimal decimal(c.value);
    EXPECT_EQ(decimal.view(), c.text) << c.text;
  }
}

}  // namespace
}  // namespace vireo
