// The core's own Vec, Option, Box and String: the cases where a hand-written
// container goes wrong (aliasing, growth in place and elsewhere, throwing
// copies, self-assignment).
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <utility>

#include "host/base/box.hpp"
#include "host/base/option.hpp"
#include "host/base/string.hpp"
#include "host/base/traits.hpp"
#include "host/base/vec.hpp"
#include "host/tokens/token.hpp"

namespace vireo {
namespace {

// The traits the containers choose their code by, and that keep every value
// of the core trivially destructible. A wrong answer from a compiler's
// builtin would show as a value dropped without its destructor or a memcpy
// of a type that owns memory; each row is checked on every compiler that
// builds the tests.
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
struct OwnAssignment {
  OwnAssignment& operator=(OwnAssignment&&) noexcept { return *this; }
};
static_assert(is_trivially_copyable_v<int> && is_trivially_copyable_v<Plain> &&
              is_trivially_copyable_v<const char*> && is_trivially_copyable_v<Defaulted>);
static_assert(is_trivially_copyable_v<Str> && is_trivially_copyable_v<TokenTree>);
static_assert(!is_trivially_copyable_v<Owner> && !is_trivially_copyable_v<ThrowingMove> &&
              !is_trivially_copyable_v<std::string>);
static_assert(is_trivially_destructible_v<Plain> && is_trivially_destructible_v<Defaulted>);
static_assert(!is_trivially_destructible_v<Owner> && !is_trivially_destructible_v<std::string>);
static_assert(is_trivially_destructible_v<TokenTree> && is_trivially_destructible_v<Vec<String>>);
static_assert(!is_trivially_copyable_v<Vec<int>> && !is_trivially_copyable_v<String>);
static_assert(is_trivially_default_constructible_v<Plain> &&
              !is_trivially_default_constructible_v<Defaulted>);
static_assert(is_nothrow_move_constructible_v<TokenTree> && is_nothrow_move_constructible_v<Owner>);
static_assert(is_nothrow_move_constructible_v<Vec<String>>);
static_assert(!is_nothrow_move_constructible_v<ThrowingMove>);
static_assert(is_trivially_move_constructible_v<Plain> && is_trivially_move_assignable_v<Plain> &&
              is_trivially_move_constructible_v<TokenTree>);
static_assert(!is_trivially_move_constructible_v<ThrowingMove> &&
              !is_trivially_move_assignable_v<OwnAssignment>);
// An array's move copies its pointers (host/base/vec.hpp), and so does that
// of a value holding arrays, except under AddressSanitizer, which marks the
// moved-from array.
static_assert(Arena::each_block_apart || (is_trivially_move_constructible_v<Vec<String>> &&
                                          is_trivially_move_assignable_v<TokenStream>));
static_assert(is_convertible_v<char*, const char*> && !is_convertible_v<const char*, char*>);
static_assert(is_convertible_v<Plain, Plain> && !is_convertible_v<int, Plain>);
static_assert(is_constructible_v<std::string, const char*, size_t> &&
              !is_constructible_v<Plain, const char*, size_t>);
static_assert(is_same_v<remove_reference_t<const int&>, const int> && !is_same_v<int, const int>);

std::string joined(const Vec<String>& v) {
  std::string out;
  for (const String& s : v) out += std::string(s) + ",";
  return out;
}

Vec<String> words(std::initializer_list<const char*> ws) {
  Vec<String> v;
  for (const char* w : ws) v.push_back(String(w) + "-with-a-long-tail");
  return v;
}

TEST(Vec, InsertsAnywhere) {
  struct Case {
    size_t at;
    const char* want;
  };
  for (Case c : {Case{0, "x,a,b,c,"}, Case{1, "a,x,b,c,"}, Case{3, "a,b,c,x,"}}) {
    Vec<String> v{"a", "b", "c"};
    v.insert(v.begin() + c.at, String("x"));
    EXPECT_EQ(joined(v), c.want) << c.at;
    Vec<String> w{"a", "b", "c"};
    Vec<String> two{"x", "y"};
    w.reserve(10);  // in place at the end, rebuilt elsewhere
    w.insert(w.begin() + c.at, two.begin(), two.begin() + 1);
    EXPECT_EQ(joined(w), c.want) << c.at;
  }
}

std::string digits(const Vec<int>& v) {
  std::string out;
  for (int i : v) out += std::to_string(i);
  return out;
}

// Elements that copy as bytes are inserted in one block copy: in the room
// the array has and where it must grow, from another array and from its
// own elements, those after the insertion point and those across it.
TEST(Vec, InsertsBytesAnywhere) {
  struct Case {
    size_t at, from, to;  // [from, to) of `source`, or of the array itself
    bool itself;
    const char* want;
  };
  const Case cases[] = {
      {0, 0, 2, false, "89123"}, {1, 0, 2, false, "18923"}, {3, 0, 2, false, "12389"},
      {1, 0, 3, true, "112323"}, {1, 0, 2, true, "11223"},  {0, 1, 3, true, "23123"},
      {3, 0, 3, true, "123123"}, {2, 2, 3, true, "1233"},
  };
  for (const Case& c : cases) {
    for (bool room : {false, true}) {
      for (bool walled : {false, true}) {
        ScratchArena arena;
        Vec<int> v{1, 2, 3};
        if (room) v.reserve(8);
        Vec<int> wall;
        if (walled) wall.push_back(0);  // the array is no longer the arena's last block
        Vec<int> source{8, 9, 7};
        Vec<int>& from = c.itself ? v : source;
        const int* made = v.insert(v.begin() + c.at, from.begin() + c.from, from.begin() + c.to);
        EXPECT_EQ(digits(v), c.want) << c.at << " " << c.from << " " << room << walled;
        EXPECT_EQ(made, v.begin() + c.at);
      }
    }
  }
  Vec<int> moved{4, 5};
  Vec<int> v{1, 2};
  v.insert(v.begin() + 1, moving(moved.begin()), moving(moved.end()));
  EXPECT_EQ(digits(v), "1452");
}

// An array grows in place while it is its arena's last block, and moves
// when something was allocated after it: an element moved out before the
// argument that names it was read shows as an empty string.
TEST(Vec, TakesFromItselfWhileGrowing) {
  for (bool walled : {false, true}) {
    ScratchArena arena;
    Vec<String> v = words({"a", "b"});
    v.reserve(2);
    Vec<int> wall;
    if (walled) wall.push_back(1);
    const String* before = v.data();
    v.push_back(v[0]);  // full: the argument lives in the storage being grown
    EXPECT_EQ(v.data() == before, !walled && !Arena::each_block_apart);
    if (walled) wall.push_back(2);
    v.emplace_back(v[1]);
    if (walled) wall.push_back(3);
    v.insert(v.end(), v.begin(), v.end());
    EXPECT_EQ(joined(v),
              "a-with-a-long-tail,b-with-a-long-tail,a-with-a-long-tail,b-with-a-long-tail,"
              "a-with-a-long-tail,b-with-a-long-tail,a-with-a-long-tail,b-with-a-long-tail,")
        << walled;
  }
}

TEST(Vec, ErasesRanges) {
  Vec<String> v{"a", "b", "c", "d"};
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
  String text;
  explicit Fragile(String t) : text(std::move(t)) {}
  Fragile(const Fragile& other) : text(other.text) {
    if (++copies >= 3) throw std::bad_alloc();
  }
  Fragile(Fragile&&) noexcept = default;
  Fragile& operator=(Fragile&&) noexcept = default;
};

// Elsewhere, in place where the array lies, and in the room it had.
TEST(Vec, AThrowingCopyLeavesTheArrayAsItWas) {
  enum Room { Elsewhere, InPlace, Reserved };
  for (size_t at : {size_t{0}, size_t{2}}) {
    for (Room room : {Elsewhere, InPlace, Reserved}) {
      ScratchArena arena;
      Vec<Fragile> more;
      for (const char* t : {"x", "y", "z"}) more.emplace_back(t);
      Vec<Fragile> v;
      v.emplace_back("a");
      v.emplace_back("b");
      Vec<int> wall;
      if (room == Elsewhere) wall.push_back(1);
      if (room == Reserved) v.reserve(8);
      Fragile::copies = 0;
      EXPECT_THROW(v.insert(v.begin() + at, more.begin(), more.end()), std::bad_alloc);
      ASSERT_EQ(v.size(), 2u) << room;
      EXPECT_EQ(v[0].text, "a");
      EXPECT_EQ(v[1].text, "b");
    }
  }
}

// A moved-from array may be assigned to, and used again then; under
// AddressSanitizer any other use of it traps.
TEST(Vec, AMovedFromArrayTakesANewValue) {
  Vec<String> a = words({"a", "b"});
  Vec<String> b = std::move(a);
  if (Arena::each_block_apart) {
    EXPECT_DEATH((void)a.size(), "");
  }
  a = words({"c"});
  a.push_back("d");
  Vec<String> c;
  c = std::move(b);
  if (Arena::each_block_apart) {
    EXPECT_DEATH(b.push_back("e"), "");
  }
  b = c;
  EXPECT_EQ(joined(a), "c-with-a-long-tail,d,");
  EXPECT_EQ(joined(b), "a-with-a-long-tail,b-with-a-long-tail,");
  EXPECT_EQ(joined(c), "a-with-a-long-tail,b-with-a-long-tail,");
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
  Option<String> a;
  Option<String> b = String("long enough to allocate, this one");
  EXPECT_FALSE(a);
  EXPECT_FALSE(a == b);
  a = b;
  EXPECT_TRUE(a == b);
  const Option<String>& same = a;
  a = same;
  EXPECT_EQ(*a, "long enough to allocate, this one");
  a = none;
  EXPECT_FALSE(a.has_value());
  EXPECT_EQ(a.value_or("fallback"), "fallback");
  a.emplace("x");
  EXPECT_TRUE(a == String("x"));
  b = std::move(a);
  EXPECT_EQ(*b, "x");
  b.reset();
  EXPECT_TRUE(b == Option<String>());
}

TEST(Box, MovesItsObject) {
  Box<String> a = box(String("held"));
  Box<String> b;
  b = std::move(a);
  EXPECT_FALSE(a);
  EXPECT_EQ(*b, "held");
  Box<String>& same = b;
  b = std::move(same);
  EXPECT_EQ(*b, "held");
  String* raw = b.release();
  EXPECT_FALSE(b);
  EXPECT_EQ(*raw, "held");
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
