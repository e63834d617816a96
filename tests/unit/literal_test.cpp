/*
 * Checks how one literal is read from a token stream and how its value is worked out. Source text
 * goes through a host into tokens, `single_lit` turns the tokens into an optional `Lit`, and the
 * kind, suffix, string and integer helpers are then run on that result. Tables of inputs and
 * expected answers drive most tests. Where text should reach the reader unlexed, or invisible
 * groups are needed, the tokens are built another way.
 */
#include "host/syntax/literal.hpp"

#include <gtest/gtest.h>

#include <string>

#include "invisible_groups.hpp"
#include "standalone/standalone_host.hpp"

namespace vireo {
namespace {

// One literal read from source text, as the compiler would hand it over.
struct Read {
  // Members are initialized in declaration order, and each one needs the one before: the host
  // makes the tokens, and the literal is read from them. Moving `lit` or `tokens` up would read an
  // object not yet constructed.
  standalone::Host host;
  TokenStream tokens;
  Option<Lit> lit;
  explicit Read(const char* source) : tokens(host.stream(source)), lit(single_lit(tokens)) {}
};

TEST(Literal, KindAndSuffixOfEveryForm) {
  // A suffix can decide the kind, as `2f32` is a Float without a point or exponent. In `0x1f` the
  // `f` is a hex digit, so the suffix is empty, while `0x1fu8` ends in `u8`.
  struct Case {
    const char* input;
    LitKind kind;
    const char* suffix;
  } cases[] = {
      {"\"a\"", LitKind::Str, ""},         {"r#\"a\"#", LitKind::Str, ""},
      {"\"a\"x", LitKind::Str, "x"},       {"r#\"a\"#_s", LitKind::Str, "_s"},
      {"b\"a\"", LitKind::ByteStr, ""},    {"br#\"a\"#", LitKind::ByteStr, ""},
      {"c\"a\"", LitKind::CStr, ""},       {"cr\"a\"", LitKind::CStr, ""},
      {"b'a'", LitKind::Byte, ""},         {"'a'", LitKind::Char, ""},
      {"'\\''u8", LitKind::Char, "u8"},    {"1", LitKind::Int, ""},
      {"4u8", LitKind::Int, "u8"},         {"1_000usize", LitKind::Int, "usize"},
      {"0x1f", LitKind::Int, ""},          {"0x1fu8", LitKind::Int, "u8"},
      {"0b1010_i64", LitKind::Int, "i64"}, {"0o17", LitKind::Int, ""},
      {"1e3", LitKind::Float, ""},         {"1.5e-3f64", LitKind::Float, "f64"},
      {"1.0", LitKind::Float, ""},         {"2f32", LitKind::Float, "f32"},
      {"1E+3_f32", LitKind::Float, "f32"}, {"true", LitKind::Bool, ""},
      {"false", LitKind::Bool, ""},
  };
  for (const Case& tc : cases) {
    Read r(tc.input);
    // The fatal assertion leaves the test here, so an empty option is never dereferenced below.
    ASSERT_TRUE(r.lit) << tc.input;
    EXPECT_EQ(r.lit->kind, tc.kind) << tc.input;
    EXPECT_EQ(lit_suffix(*r.lit), tc.suffix) << tc.input;
    // The text keeps the suffix: `4u8` has suffix `u8` and text `4u8`.
    EXPECT_EQ(r.lit->text, tc.input) << tc.input;
  }
}

TEST(Literal, UnknownTokenTextStaysVerbatim) {
  EXPECT_EQ(lit_kind("?x"), LitKind::Verbatim);
  EXPECT_EQ(lit_kind(""), LitKind::Verbatim);
  // Built by hand, so this text reaches `single_lit` without passing through the host's lexer.
  TokenStream tokens({TokenTree::literal("~odd~", Span::call_site())});
  Option<Lit> lit = single_lit(tokens);
  ASSERT_TRUE(lit);
  EXPECT_EQ(lit->kind, LitKind::Verbatim);
  EXPECT_EQ(lit->text, "~odd~");
  EXPECT_FALSE(string_value(*lit));
}

// A literal is one token, or `-` and a number; nothing else counts.
TEST(Literal, SingleLiteralOnlyForExactlyOne) {
  for (const char* yes : {"4", "-1", "-1.5", "\"x\"", "true", "b'x'"}) {
    EXPECT_TRUE(Read(yes).lit) << yes;
  }
  for (const char* no : {"4 + 1", "(4)", "x", "-\"x\"", "-true", "- x", "", "1 2", "--1"}) {
    EXPECT_FALSE(Read(no).lit) << no;
  }
  Read negative("-12");
  ASSERT_TRUE(negative.lit);
  // The sign is held apart from the digits: `-12` gives `negative` and text `12`, and its span
  // starts at the minus.
  EXPECT_TRUE(negative.lit->negative);
  EXPECT_EQ(negative.lit->text, "12");
  EXPECT_EQ(negative.host.where(negative.lit->span), "1:1");
  // Printing must put the minus back, so the dump has to match that of the tokens read.
  TokenStream printed;
  to_tokens(printed, *negative.lit);
  EXPECT_EQ(negative.host.dump(printed), negative.host.dump(negative.tokens));
}

TEST(Literal, StringValueResolvesEveryEscape) {
  struct Case {
    const char* input;
    std::string value;
  } cases[] = {
      {R"("plain")", "plain"},
      {R"("a\nb\rc\td")", "a\nb\rc\td"},
      {R"("\\ \' \"")", "\\ ' \""},
      {R"("nul\0end")", std::string("nul\0end", 7)},
      {R"("\x41\x7f")", "A\x7f"},
      {R"("\u{e9}\u{1F600}\u{1_F6_00}")", "\xc3\xa9\xf0\x9f\x98\x80\xf0\x9f\x98\x80"},
      {"\"one \\\n     two\"", "one two"},
      {"\"keep\nnewline\"", "keep\nnewline"},
      {R"(r"raw \n stays")", "raw \\n stays"},
      {R"(r#"has "quotes""#)", "has \"quotes\""},
      {R"(r##"a"#b"##)", "a\"#b"},
      {R"("suffixed"sfx)", "suffixed"},
      {R"("")", ""},
      {R"("é")", "\xc3\xa9"},
  };
  for (const Case& tc : cases) {
    Read r(tc.input);
    ASSERT_TRUE(r.lit) << tc.input;
    Option<String> value = string_value(*r.lit);
    ASSERT_TRUE(value) << tc.input;
    EXPECT_EQ(*value, tc.value) << tc.input;
  }
  for (const char* other : {"b\"x\"", "'x'", "1", "c\"x\""}) {
    // The temporary `Read` lives until the end of the full expression, so the literal is still
    // valid during the call.
    EXPECT_FALSE(string_value(*Read(other).lit)) << other;
  }
}

// The compiler reports these escapes itself yet hands the token on, and an
// editor's host passes them unchecked: no value, rather than text that is
// not UTF-8 or not what was written.
TEST(Literal, StringValueRefusesEscapesThatAreNoText) {
  for (const char* bad :
       {R"("\u{D800}")", R"("a\u{DFFF}")", R"("\u{110000}")", R"("\u{FFFFFFF}")", R"("\u{}")",
        R"("\u41")", R"("\u{41")", R"("\q")", R"("\x80")", R"("\x4")", R"("\xZZ")", R"("tail\")"}) {
    TokenStream tokens({TokenTree::literal(bad, Span::call_site())});
    Option<Lit> lit = single_lit(tokens);
    ASSERT_TRUE(lit) << bad;
    EXPECT_EQ(lit->kind, LitKind::Str) << bad;
    EXPECT_FALSE(string_value(*lit)) << bad;
  }
}

// ⟦4⟧ of a macro's `$n:literal` is that literal, at its own span.
TEST(Literal, SingleLiteralLooksThroughInvisibleGroups) {
  standalone::Host host;
  // Each bracket counts as one column, so the literal in `⟦⟦"x"⟧⟧` is at 1:3. Real parentheses are
  // not looked through, which is why `⟦(4)⟧` gives none.
  struct Case {
    const char* source;
    const char* where;  // of the literal; "" when there is none
  } cases[] = {
      {"⟦4⟧", "1:2"},  {"⟦⟦\"x\"⟧⟧", "1:3"}, {"⟦-1⟧", "1:2"}, {"⟦true⟧", "1:2"}, {"⟦4 + 1⟧", ""},
      {"⟦4⟧ ⟦5⟧", ""}, {"⟦⟧", ""},           {"⟦x⟧", ""},     {"⟦(4)⟧", ""},
  };
  for (const Case& tc : cases) {
    TokenStream tokens = testing_support::with_invisible_groups(host, tc.source);
    Option<Lit> lit = single_lit(tokens);
    if (*tc.where == '\0') {
      EXPECT_FALSE(lit) << tc.source;
      continue;
    }
    ASSERT_TRUE(lit) << tc.source;
    EXPECT_EQ(host.where(lit->span), tc.where) << tc.source;
  }
}

TEST(Literal, IntValueInBaseTen) {
  // A leading zero does not mean octal: `007` is 7, while `0o17` is 1 × 8 + 7 = 15. The last two
  // rows are both 2^64 - 1, the largest value that fits.
  struct Case {
    const char* input;
    uint64_t value;
  } cases[] = {
      {"0", 0},
      {"4u8", 4},
      {"1_000", 1000},
      {"0x10", 16},
      {"0x1f", 31},
      {"0xFF_u16", 255},
      {"0o17", 15},
      {"0b1010", 10},
      {"007", 7},
      {"18446744073709551615", 18446744073709551615u},
      {"0xffff_ffff_ffff_ffff", 18446744073709551615u},
  };
  for (const Case& tc : cases) {
    Read r(tc.input);
    ASSERT_TRUE(r.lit) << tc.input;
    auto value = int_value(*r.lit);
    ASSERT_TRUE(value.ok()) << tc.input << ": " << value.error();
    EXPECT_EQ(*value, tc.value) << tc.input;
  }
}

TEST(Literal, IntValueFailuresAreTheConversionMessages) {
  // The first and third rows are 2^64, one more than fits. A minus is refused whatever follows:
  // `-0` fails, and `-18446744073709551616` reports the invalid digit, not the size.
  struct Case {
    const char* input;
    const char* error;
  } cases[] = {
      {"18446744073709551616", "number too large to fit in target type"},
      {"99999999999999999999999u64", "number too large to fit in target type"},
      {"0x1_0000_0000_0000_0000", "number too large to fit in target type"},
      {"-1", "invalid digit found in string"},
      {"-0", "invalid digit found in string"},
      {"-18446744073709551616", "invalid digit found in string"},
  };
  for (const Case& tc : cases) {
    Read r(tc.input);
    ASSERT_TRUE(r.lit) << tc.input;
    auto value = int_value(*r.lit);
    ASSERT_FALSE(value.ok()) << tc.input;
    EXPECT_EQ(value.error(), tc.error) << tc.input;
  }
}

}  // namespace
}  // namespace vireo
