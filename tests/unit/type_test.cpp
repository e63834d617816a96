/*
 * Reads Rust types from text with `read_type` and checks how each reading ends: the whole text
 * prints back, reading stops at a token that is no part of the type, or an error comes with its
 * message and place. The tables hold the cases and the shared helpers run them, so a new case is a
 * new row. The last tests cover limits: nesting 100,000 deep must end in an error, and a macro
 * type's group must not be fetched.
 */
#include "host/syntax/type.hpp"

#include <gtest/gtest.h>

#include "reader_cases.hpp"

namespace vireo {
namespace {

using standalone::to_text;
using namespace testing_support;

// Trailing commas have to survive the round trip: `(u8,)` is a tuple of one, while `(u8)` would be
// plain `u8` in parentheses.
const char* const kTypes[] = {
    "u8",
    "Vec<Vec<u8>>",
    "&'a mut T",
    "&&str",
    "&'static [u8]",
    "*const T",
    "*mut *mut u8",
    "[T]",
    "[u8; 4]",
    "[u8; N * 2 + size_of::<T>()]",
    "[[u8; 2]; { N }]",
    "()",
    "(u8,)",
    "(A, B)",
    "(A, (B, C),)",
    "(dyn Error + Send)",
    "fn()",
    "fn(u8) -> u8",
    "unsafe extern \"C\" fn(x: u8, _: u16, ...) -> !",
    "extern fn(#[attr] a: u8)",
    "for<'a> fn(&'a u8) -> &'a u8",
    "for<'a> Fn(&'a u8) -> &'a u8",
    "impl Trait + 'a + ?Sized",
    "impl Iterator<Item = u8> + Send",
    "impl Fn() -> impl Fn() -> u8",
    "impl Fn() -> u8 + Send",
    "impl Sized + use<'a, T>",
    "impl (Trait) + 'static",
    "impl ?Sized",
    "impl for<'a> Fn(&'a u8)",
    "dyn Trait + Send",
    "Box<dyn FnMut(&mut u8) -> Result<(), E> + Send + Sync + 'static>",
    "!",
    "_",
    "<T as Trait>::X",
    "<T>::X",
    "<Vec<T> as IntoIterator>::Item",
    "m!(x y z)",
    "m![]",
    "Self",
    "Pin<&mut dyn Future<Output = ()>>",
    "HashMap<&'a str, Vec<Option<(u8, fn() -> bool)>>>",
};

TEST(Type, RealWorldTypesPrintBackExactly) { expect_round_trips(kTypes, read_type); }

// A type stops where a `+` would no longer bound it, and before tokens that
// are no part of any type.
TEST(Type, StopsWhereTheTypeEnds) {
  // Each row gives the input and the printed type read from its front. In `fn() -> u8 + Send` the
  // `+` is left over, because a function pointer takes no bounds; in `impl Fn() -> u8 + Send`,
  // listed in kTypes, it goes on with the bounds of the `impl`.
  const StopCase cases[] = {
      {"&dyn A + B", "& dyn A"},
      {"*const T + U", "* const T"},
      {"u8 = 3", "u8"},
      {"Vec<T> {}", "Vec < T >"},
      {"fn() -> u8 + Send", "fn () -> u8"},
      {"T, U", "T"},
      {"u8; 4", "u8"},
  };
  expect_stops(cases, read_type);
}

// Input, message, and place as line:column, both counted from 1. Input that runs out at the top
// level has no token to point at and gives `call_site`; inside a group the group's start stands
// in, so `[u8; ]` gives 1:1. `Vec<u8>>` fails at its second `>`, column 8, because the reader must
// use up the whole input.
const FailCase kTypeFailures[] = {
    {"", "unexpected end of input, expected type", "call_site"},
    {"1", "expected type", "1:1"},
    {"fn", "unexpected end of input, expected `(`", "call_site"},
    {"&", "unexpected end of input, expected type", "call_site"},
    {"*T", "expected `const` or `mut`", "1:2"},
    {"[u8; ]", "unexpected end of input, expected expression", "1:1"},
    {"[u8 4]", "expected `;` or `]`", "1:5"},
    {"(u8 u16)", "expected `,`", "1:5"},
    {"impl", "unexpected end of input, expected trait bound", "call_site"},
    {"impl + Send", "expected trait bound", "1:6"},
    {"dyn ?", "unexpected end of input, expected identifier", "call_site"},
    {"fn(..., u8)", "`...` must be the last parameter", "1:7"},
    {"fn(u8) -> ", "unexpected end of input, expected type", "call_site"},
    {"impl Sized + use<3>", "expected lifetime or identifier", "1:18"},
    {"for<'a>", "unexpected end of input, expected identifier", "call_site"},
    {"{ u8 }", "expected type", "1:1"},
    {"Vec<u8>>", "unexpected token", "1:8"},
};

TEST(Type, MalformedTypesFailWhereReadingStopped) { expect_failures(kTypeFailures, read_type); }

TEST(Type, DeepTypesEndInAnError) {
  expect_too_deep(nested("(", "u8", ")", 100000), read_type);
  expect_too_deep(nested("&", "u8", "", 100000), read_type);
  expect_too_deep(nested("[", "u8", "]", 100000), read_type);
  expect_too_deep(nested("fn() -> ", "u8", "", 100000), read_type);
  expect_too_deep(nested("impl Fn() -> ", "u8", "", 100000), read_type);
  // Here the depth sits in the array's length, which is an expression, and not in its element
  // type.
  expect_too_deep(nested("[u8; [", "0", "; 1]]", 100000), read_type);
}

// A type is read for its extent: a group's contents are fetched only when
// the grammar needs to look inside (a tuple's, an array's length).
TEST(Type, MacroTypeArgumentsAreNotOpened) {
  standalone::Host host;
  TokenStream input = host.stream("m!((((a))))");
  // Counted after the stream is built, so the difference below holds only the fetches made while
  // reading.
  size_t before = host.groups_fetched();
  ASSERT_TRUE(read_all(input, read_type).ok());
  EXPECT_EQ(host.groups_fetched() - before, 0u);
}

}  // namespace
}  // namespace vireo
