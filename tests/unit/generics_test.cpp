/*
 * Feeds tables of generic parameter lists and where clauses to read_generic_params and
 * read_where_clause. Well-formed text must print back, text with more behind it must stop at the
 * right token, and malformed text must fail with a given message at a given place. The checking
 * sits in shared helpers, so a test here mostly pairs a table with a reader.
 */
#include "host/syntax/generics.hpp"

#include <gtest/gtest.h>

#include "reader_cases.hpp"

namespace vireo {
namespace {

using standalone::to_text;
using namespace testing_support;

const char* const kParams[] = {
    "<>",
    "<T>",
    "<'a>",
    "<'a: 'b + 'c, 'b>",
    "<T: Bound + 'a = Default>",
    "<T: Iterator<Item = u8> + Clone, U: ?Sized>",
    "<const N: usize>",
    "<const N: usize = 3>",
    "<const N: i32 = -3, const M: usize = { 1 + 2 }, const B: bool = true, const C: u8 = D>",
    "<#[cfg(x)] T, #[may_dangle] 'a>",
    "<'a, T: 'a,>",
    "<T:>",
    "<F: for<'a> Fn(&'a u8) -> &'a u8>",
    "<T = Vec<Vec<u8>>>",
    "<T: Copy + >",
};

TEST(Generics, ParameterListsPrintBackExactly) { expect_round_trips(kParams, read_generic_params); }

// A bare `where` and a `T:` without bounds are legal, so zero predicates and zero bounds must read
// without an error.
const char* const kWhereClauses[] = {
    "where T: Bound",
    "where T: Bound, 'a: 'b,",
    "where for<'a> F: Fn(&'a u8), [T; 2]: Copy,",
    "where T::Item: Send + 'static, Vec<T>: Debug",
    "where <T as Trait>::X: Copy",
    "where 'a: 'b + 'c",
    "where T:",
    "where",
    "where &'a T: IntoIterator<Item = &'a u8>, F: FnOnce() -> Fut, Fut: Future<Output = ()>",
};

TEST(Generics, WhereClausesPrintBackExactly) {
  expect_round_trips(kWhereClauses, read_where_clause);
}

// A where clause ends before a body or `;`, and a parameter list at its
// `>` even when the lexer joined it to what follows.
TEST(Generics, StopsBeforeWhatFollows) {
  const StopCase where_clauses[] = {
      {"where T: Fn() -> u8 { body }", "where T : Fn () -> u8"},
      {"where T: Copy;", "where T : Copy"},
      {"where T: Copy, { }", "where T : Copy ,"},
      {"where T: Copy = u8;", "where T : Copy"},
      {"fn", ""},
  };
  expect_stops(where_clauses, read_where_clause);
  // `(x)` has no list at all and reads as empty text, not as a failure.
  const StopCase params[] = {
      {"<T>(x: T)", "< T >"},
      {"<T>::f", "< T >"},
      {"(x)", ""},
  };
  expect_stops(params, read_generic_params);
}

// `<T: + Copy>` fails at the `+` in column 5: an empty bound list is legal, so by then the reader
// wants a separator.
const FailCase kParamFailures[] = {
    {"<T", "unexpected end of input, expected `,` or `>`", "call_site"},
    {"<T U>", "expected `,` or `>`", "1:4"},
    {"<fn>", "expected identifier", "1:2"},
    {"<const N>", "expected `:`", "1:9"},
    {"<const N: = 3>", "expected type", "1:11"},
    {"<T: + Copy>", "expected `,` or `>`", "1:5"},
    {"<'a: T>", "expected `,` or `>`", "1:6"},
    {"<T = >", "expected type", "1:6"},
};

TEST(Generics, MalformedParametersFailWhereReadingStopped) {
  expect_failures(kParamFailures, read_generic_params);
}

// In `where T: 3` the clause may end after `T:`, so the `3` in column 10 is a leftover token and
// not a bad bound.
const FailCase kWhereFailures[] = {
    {"where T", "unexpected end of input, expected `:`", "call_site"},
    {"where T Copy", "expected `:`", "1:9"},
    {"where T: Copy U: Copy", "unexpected token", "1:15"},
    {"where 1: Copy", "expected type", "1:7"},
    {"where T: 3", "unexpected token", "1:10"},
};

TEST(Generics, MalformedWhereClausesFailWhereReadingStopped) {
  expect_failures(kWhereFailures, read_where_clause);
}

TEST(Generics, DeepParametersEndInAnError) {
  // A reader that recursed freely would run out of stack at 100000 levels, so it has to give up
  // with an error first.
  expect_too_deep("<T = " + nested("Vec<", "u8", ">", 100000) + ">", read_generic_params);
  expect_too_deep("<T: " + nested("for<'a> Fn(", "u8", ")", 100000) + ">", read_generic_params);
  expect_too_deep("where F: " + nested("Fn(", "u8", ")", 100000), read_where_clause);
}

}  // namespace
}  // namespace vireo
