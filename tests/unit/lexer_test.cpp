// The lexer against the compiler's tokenisation: token shapes, positions and
// errors, as tables. Lexemes render compactly: an ident as its text, a
// literal as `L:text`, a punct as `P:c` (`P:c+` when joint), delimiters as
// themselves.
#include "standalone/lex/lexer.hpp"

#include <gtest/gtest.h>

#include <string>

#include "standalone/lex/lex_stream.hpp"
#include "tests/unit/reader_cases.hpp"

namespace vireo {
namespace {

// Gives one lexeme in the compact form that the tables expect. The text is copied, so the string
// may outlive the lexeme.
std::string render(const Lexeme& l) {
  switch (l.kind) {
    case LexemeKind::Ident:
      return std::string(l.text);
    case LexemeKind::Literal:
      return "L:" + std::string(l.text);
    case LexemeKind::Punct:
      return std::string("P:") + l.ch + (l.spacing == Spacing::Joint ? "+" : "");
    case LexemeKind::Open:
      // The enumerator's value is the index, so Delimiter must count parenthesis, brace, bracket
      // from 0. Reordering it would change this output although the lexer is right.
      return std::string(1, "({["[static_cast<int>(l.delimiter)]);
    case LexemeKind::Close:
      return std::string(1, ")}]"[static_cast<int>(l.delimiter)]);
  }
  return "?";
}

// A failed lex becomes `error: ` and its message, so a shape table can expect a failure in the
// same column as tokens. The check comes first because a failed result holds no lexemes.
std::string shape(const LexResult& r) {
  if (!r.ok()) return "error: " + std::string(r.error().message);
  std::string out;
  for (const Lexeme& l : r->lexemes) out += (out.empty() ? "" : " ") + render(l);
  return out;
}

// Takes a string_view so that a source with a NUL inside arrives whole; the result of lex stays
// alive until the inner call has copied what it needs.
std::string shape(std::string_view source, Edition edition = Edition::E2021) {
  return shape(lex(source, edition));
}

// Rows that leave out the edition are lexed as 2021.
struct ShapeCase {
  const char* source;
  const char* lexemes;
  Edition edition = Edition::E2021;
};

// One fixture serves several tables; the first argument of each instantiation keeps their test
// names apart.
class LexShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(LexShape, MatchesTheCompilersTokens) {
  EXPECT_EQ(shape(GetParam().source, GetParam().edition), GetParam().lexemes) << GetParam().source;
}

// A dot joins a number unless another dot or a name follows: `2.` is one literal, `1.foo()` and
// `1..2` start with a plain `1`. The lexer knows nothing of field access, so `x.0.1` holds the
// float `0.1`. A suffix stays in its literal. CRLF inside a string is read as LF, while a
// backslash before a line end is kept as written.
INSTANTIATE_TEST_SUITE_P(
    Literals, LexShape,
    testing::Values(ShapeCase{"0 1_000 0x_ff_u8 0o17 0b1010i32 1usize",
                              "L:0 L:1_000 L:0x_ff_u8 L:0o17 L:0b1010i32 L:1usize"},
                    ShapeCase{"1.0 1e10 1.5E-3f64 1_2.3_4 2.",
                              "L:1.0 L:1e10 L:1.5E-3f64 L:1_2.3_4 L:2."},
                    ShapeCase{"1.foo()", "L:1 P:. foo ( )"}, ShapeCase{"1..2", "L:1 P:.+ P:. L:2"},
                    ShapeCase{"x.0.1 1.0.2", "x P:. L:0.1 L:1.0 P:. L:2"},
                    ShapeCase{"'a' '\\n' '\\'' '\\u{1F600}' '\xc3\xa9' 'c'suf",
                              "L:'a' L:'\\n' L:'\\'' L:'\\u{1F600}' L:'\xc3\xa9' L:'c'suf"},
                    ShapeCase{"b'a' b'\\xff' b'\\''", "L:b'a' L:b'\\xff' L:b'\\''"},
                    ShapeCase{"\"a\\\"b\" \"x\"suffix \"\"", "L:\"a\\\"b\" L:\"x\"suffix L:\"\""},
                    ShapeCase{"\"line\\\n    cont\"", "L:\"line\\\n    cont\""},
                    ShapeCase{"b\"\\x00\\xff\" br#\"x\"# c\"hi\\u{e9}\\xff\" cr\"x\"",
                              "L:b\"\\x00\\xff\" L:br#\"x\"# L:c\"hi\\u{e9}\\xff\" L:cr\"x\""},
                    ShapeCase{"r\"a\\\" r#\"a\"b\"# r##\"x\"#y\"##",
                              "L:r\"a\\\" L:r#\"a\"b\"# L:r##\"x\"#y\"##"},
                    ShapeCase{"\"a\r\nb\"", "L:\"a\nb\""}));

// A lifetime is a joint `'` followed by its name. In `'b"x"` the `b` belongs to the lifetime, so a
// plain string follows and not a byte string. The space in `'r #x` stops it from being a raw
// lifetime, and prefixes such as `br` with no quote behind them are plain identifiers.
INSTANTIATE_TEST_SUITE_P(
    Words, LexShape,
    testing::Values(ShapeCase{"r#fn r#match r#a _ _x", "r#fn r#match r#a _ _x"},
                    ShapeCase{"h\xc3\xa9llo \xe5\x90\x8d\xe5\x89\x8d",
                              "h\xc3\xa9llo \xe5\x90\x8d\xe5\x89\x8d"},
                    ShapeCase{"'a 'static '_ 'r#async", "P:'+ a P:'+ static P:'+ _ P:'+ r#async"},
                    ShapeCase{"'b\"x\"", "P:'+ b L:\"x\""}, ShapeCase{"'r #x", "P:'+ r P:# x"},
                    ShapeCase{"br rb b c cr", "br rb b c cr"}));

// Identifiers, raw ones and lifetime names come out in NFC; other text
// keeps its bytes.
INSTANTIATE_TEST_SUITE_P(
    Normalization, LexShape,
    testing::Values(ShapeCase{"e\xcc\x81 \xe2\x84\xab", "\xc3\xa9 \xc3\x85"},
                    ShapeCase{"r#e\xcc\x81 'e\xcc\x81 'r#e\xcc\x81",
                              "r#\xc3\xa9 P:'+ \xc3\xa9 P:'+ r#\xc3\xa9"},
                    ShapeCase{"\xe1\x84\x80\xe1\x85\xa1\xe1\x86\xa8 \xea\xb0\x80\xe1\x86\xa8",
                              "\xea\xb0\x81 \xea\xb0\x81"},
                    ShapeCase{"q\xcc\x87\xcc\xa3 a\xcc\x81\xcc\x81 A\xcc\x8a\xcc\x81",
                              "q\xcc\xa3\xcc\x87 \xc3\xa1\xcc\x81 \xc7\xba"},
                    ShapeCase{"\"e\xcc\x81\"", "L:\"e\xcc\x81\""}));

// 2015 and 2018 reserve no prefixes and know no C strings or raw
// lifetimes; 2024 reserves `#"..."` and `##`.
INSTANTIATE_TEST_SUITE_P(
    Editions, LexShape,
    testing::Values(
        ShapeCase{"k#x rb\"x\" c\"x\" cr\"x\" f\"\" a'b'",
                  "k P:# x rb L:\"x\" c L:\"x\" cr L:\"x\" f L:\"\" a L:'b'", Edition::E2018},
        ShapeCase{"'r#a 'a# r#a br\"x\"", "P:'+ r P:# a P:'+ a P:# r#a L:br\"x\"", Edition::E2015},
        ShapeCase{"k#x", "error: prefix `k` is unknown", Edition::E2021},
        ShapeCase{"#\"x\"# ## #", "P:# L:\"x\" P:# P:#+ P:# P:#", Edition::E2021},
        ShapeCase{"#\"x\"#", "error: invalid string literal", Edition::E2024},
        ShapeCase{"##\"x\"", "error: invalid string literal", Edition::E2024},
        ShapeCase{"a ## b", "error: reserved multi-hash token is forbidden", Edition::E2024},
        ShapeCase{"# # #! #r\"x\" #[a]", "P:# P:# P:#+ P:! P:# L:r\"x\" P:# [ a ]",
                  Edition::E2024}));

INSTANTIATE_TEST_SUITE_P(
    Punctuation, LexShape,
    testing::Values(ShapeCase{"a::b -> => ..= + =",
                              "a P::+ P:: b P:-+ P:> P:=+ P:> P:.+ P:.+ P:= P:+ P:="},
                    ShapeCase{"&'a x != $y #[z]", "P:& P:'+ a x P:!+ P:= P:$ y P:# [ z ]"},
                    ShapeCase{"+/**/+ -//c\n-", "P:+ P:+ P:- P:-"},
                    ShapeCase{"({[]})", "( { [ ] } )"}, ShapeCase{"\xef\xbb\xbf x", "x"}));

INSTANTIATE_TEST_SUITE_P(
    Comments, LexShape,
    testing::Values(
        ShapeCase{"a // c\nb /* /* nested */ still */ c", "a b c"},
        ShapeCase{"//// not doc\n/***/ /**/ /*** no */ x", "x"},
        ShapeCase{"/// hi", "P:# [ doc P:= L:\" hi\" ]"},
        ShapeCase{"//! in\r\n", "P:# P:! [ doc P:= L:\" in\" ]"},
        ShapeCase{
            "/** b */ /*! i */ /*!*/",
            "P:# [ doc P:= L:\" b \" ] P:# P:! [ doc P:= L:\" i \" ] P:# P:! [ doc P:= L:\"\" ]"},
        ShapeCase{"/**a\n * b*/", "P:# [ doc P:= L:\"a\\n * b\" ]"},
        ShapeCase{"///\"q\" \\ ' \t", "P:# [ doc P:= L:\"\\\"q\\\" \\\\ \\' \\t\" ]"},
        ShapeCase{"///\xc3\xa9 e\xcc\x81 \xe2\x80\x8b \xc2\x85",
                  "P:# [ doc P:= L:\"\xc3\xa9 e\\u{301} \\u{200b} \\u{85}\" ]"},
        ShapeCase{"+///x", "P:+ P:# [ doc P:= L:\"x\" ]"}));

// Line and column count from 1, the column in characters.
struct ErrorCase {
  const char* source;
  const char* message;
  uint32_t line, column;
  Edition edition = Edition::E2021;
};

class LexFailure : public testing::TestWithParam<ErrorCase> {};

TEST_P(LexFailure, ReportsTheMessageAtThePosition) {
  const ErrorCase& c = GetParam();
  LexResult r = lex(c.source, c.edition);
  ASSERT_FALSE(r.ok()) << c.source;
  const LexError& e = r.error();
  EXPECT_EQ(e.message, c.message) << c.source;
  // Joined into one string so that a mismatch shows both numbers at once.
  EXPECT_EQ(std::to_string(e.line) + ":" + std::to_string(e.column),
            std::to_string(c.line) + ":" + std::to_string(c.column))
      << c.source;
}

INSTANTIATE_TEST_SUITE_P(
    Text, LexFailure,
    testing::Values(
        ErrorCase{"x \"abc", "unterminated double quote string", 1, 3},
        ErrorCase{"b\"abc", "unterminated double quote byte string", 1, 1},
        ErrorCase{"x /* a /* b */", "unterminated block comment", 1, 3},
        ErrorCase{"\n /** a", "unterminated block doc-comment", 2, 2},
        ErrorCase{"a \\ b", "unknown start of token: \\", 1, 3},
        ErrorCase{"x\n\xe2\x82\xac", "unknown start of token: \\u{20ac}", 2, 1},
        ErrorCase{"ok \xff", "stream did not contain valid UTF-8", 1, 4},
        ErrorCase{"r#\"x\"", "unterminated raw string", 1, 1},
        ErrorCase{"r##x",
                  "found invalid character; only `#` is allowed in raw string delimitation: x", 1,
                  4},
        ErrorCase{"foo\"x\"", "prefix `foo` is unknown", 1, 1},
        ErrorCase{"r#_ r#self", "`_` cannot be a raw identifier", 1, 1},
        ErrorCase{"'1a", "lifetimes cannot start with a number", 1, 1},
        ErrorCase{"&'a# x", "prefix `'a` is unknown", 1, 2},
        ErrorCase{"x 'r#1", "prefix `'r` is unknown", 1, 3},
        ErrorCase{"'r#self", "`self` cannot be a raw lifetime", 1, 1},
        ErrorCase{"'r#_", "`_` cannot be a raw lifetime", 1, 1},
        ErrorCase{" 'r#crate", "`crate` cannot be a raw lifetime", 1, 2},
        ErrorCase{"#\"a", "unterminated double quote string", 1, 2, Edition::E2024},
        ErrorCase{"\"a\rb\"", "bare CR not allowed in string, use \\r instead", 1, 3},
        ErrorCase{"/// a\rb", "bare CR not allowed in doc-comment", 1, 1}));

// A bad escape is reported at its backslash, except that a wrong hex digit is pointed at directly,
// column 4 in `"\xg0"`. The limits are tested just past their edge: `\x80` is the first value too
// big for a char, `110000` the first past the last code point, and seven digits are one too many.
// A faulty suffix is reported at the suffix, a faulty number at its start.
INSTANTIATE_TEST_SUITE_P(
    Literals, LexFailure,
    testing::Values(
        ErrorCase{"\"\\q\"", "unknown character escape: `q`", 1, 2},
        ErrorCase{"'\\x80'", "out of range hex escape", 1, 2},
        ErrorCase{"\"\\x4\"", "numeric character escape is too short", 1, 2},
        ErrorCase{"\"\\xg0\"", "invalid character in numeric character escape: `g`", 1, 4},
        ErrorCase{"\"\\u{110000}\"", "out of range unicode escape", 1, 2},
        ErrorCase{"\"\\u{D800}\"", "invalid unicode character escape", 1, 2},
        ErrorCase{"\"\\u{1234567}\"", "overlong unicode escape", 1, 2},
        ErrorCase{"\"\\u{}\"", "empty unicode escape", 1, 2},
        ErrorCase{"\"\\u41\"", "incorrect unicode escape sequence", 1, 2},
        ErrorCase{" b\"\xc3\xa9\"", "non-ASCII character in byte string literal", 1, 4},
        ErrorCase{"b'\\u{41}'", "unicode escape in byte string", 1, 3},
        ErrorCase{"c\"a\\0\"", "null characters in C string literals are not supported", 1, 4},
        ErrorCase{"''", "empty character literal", 1, 1},
        ErrorCase{"\"a\"_", "underscore literal suffix is not allowed", 1, 4},
        ErrorCase{"b'a'_ 1", "underscore literal suffix is not allowed", 1, 5},
        ErrorCase{"'ab'", "character literal may only contain one codepoint", 1, 1},
        ErrorCase{"b'ab'", "byte literal may only contain one byte", 1, 1},
        ErrorCase{"'''", "character constant must be escaped: `'`", 1, 2},
        ErrorCase{"'\\", "unterminated character literal", 1, 1},
        ErrorCase{"0x", "no valid digits found for number", 1, 1},
        ErrorCase{"1e+", "expected at least one digit in exponent", 1, 1},
        ErrorCase{"0b102", "invalid digit for a base 2 literal", 1, 1},
        ErrorCase{"0x1.5", "hexadecimal float literal is not supported", 1, 1}));

// In the last row both the `{` and the `[` are still open at the end; the innermost, at column 8,
// is the one reported.
INSTANTIATE_TEST_SUITE_P(
    Delimiters, LexFailure,
    testing::Values(ErrorCase{"(]", "mismatched closing delimiter: `]`", 1, 2},
                    ErrorCase{"a\n )", "unexpected closing delimiter: `)`", 2, 2},
                    ErrorCase{"{ ( )  [", "this file contains an unclosed delimiter", 1, 8}));

// A tab and a multi-byte character each take one column, in comments too, which puts `y` at column
// 15. The CR of a CRLF starts no line of its own.
TEST(Lexer, CountsLinesAndColumnsInCharacters) {
  LexResult r = lex("fn\r\n  \xc3\xa9\tx /* \xe5\x90\x8d */ y\n'a");
  ASSERT_TRUE(r.ok());
  std::string where;
  for (const Lexeme& l : r->lexemes) {
    where += render(l) + "@" + std::to_string(l.line) + ":" + std::to_string(l.column) + " ";
  }
  EXPECT_EQ(where, "fn@1:1 \xc3\xa9@2:3 x@2:5 y@2:15 P:'+@3:1 a@3:1 ");
}

// The bytes each lexeme stands for, as the compiler spans its tokens.
std::string extents(std::string_view source) {
  LexResult r = lex(source);
  if (!r.ok()) return "error: " + std::string(r.error().message);
  std::string out;
  // Written as lexeme@offset+length, both in bytes of the source as given.
  for (const Lexeme& l : r->lexemes) {
    out += (out.empty() ? "" : " ") + render(l) + "@" + std::to_string(l.offset) + "+" +
           std::to_string(l.length);
  }
  return out;
}

// Lengths follow the source and not the text, which may have been rewritten. `/// hi` is 6 bytes
// and its CRLF 2 more, so `x` starts at 8. The string below renders as 6 bytes but covers 8,
// because each of its two line ends lost a CR.
TEST(Lexer, SpansTokensAsTheCompilerDoes) {
  // A lifetime's `'` and name both cover the whole lifetime.
  EXPECT_EQ(extents("&'a u8 'r#b"), "P:&@0+1 P:'+@1+2 a@1+2 u8@4+2 P:'+@7+4 r#b@7+4");
  // Every token made from a doc comment covers the whole comment, not the CR
  // of its CRLF.
  EXPECT_EQ(extents("/// hi\r\nx"), "P:#@0+6 [@0+6 doc@0+6 P:=@0+6 L:\" hi\"@0+6 ]@0+6 x@8+1");
  EXPECT_EQ(extents("/*! a */"), "P:#@0+8 P:!@0+8 [@0+8 doc@0+8 P:=@0+8 L:\" a \"@0+8 ]@0+8");
  // A literal read with LF for CRLF still covers its CRs; an ident in NFC
  // covers the bytes as written.
  EXPECT_EQ(extents("\"a\r\n\r\nb\" e\xcc\x81"), "L:\"a\n\nb\"@0+8 \xc3\xa9@9+3");
}

TEST(Lexer, TakesNulInStringsAndCommentsOnly) {
  using namespace std::literals;
  // The `sv` and `s` suffixes carry the length; as plain C strings both sides would be cut at the
  // first NUL.
  EXPECT_EQ(shape("\"a\0b\" // \0\n/* \0 */ b'\0' x"sv), "L:\"a\0b\" L:b'\0' x"s);
  LexResult outside = lex("a\n \0"sv);
  ASSERT_FALSE(outside.ok());
  EXPECT_EQ(outside.error().message, "unknown start of token: \\u{0}");
  EXPECT_EQ(outside.error().column, 2u);
}

// Has no edition, as the test below lexes with 2021.
struct FileCase {
  const char* source;
  const char* lexemes;
};

class LexFile : public testing::TestWithParam<FileCase> {};

// A shebang is dropped unless the first token after `#!`, past whitespace
// and plain comments, is a `[`; fragments keep a leading `#!`.
TEST_P(LexFile, DropsAShebangLine) {
  EXPECT_EQ(shape(lex_file(GetParam().source, Edition::E2021)), GetParam().lexemes)
      << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(Shebang, LexFile,
                         testing::Values(FileCase{"#!/usr/bin/env \"x\nfn", "fn"},
                                         FileCase{"\xef\xbb\xbf#!run\r\nfn", "fn"},
                                         FileCase{"#!", ""}, FileCase{"#!/* open\nfn", "fn"},
                                         FileCase{"#!/// doc\n[a]", "[ a ]"},
                                         FileCase{"#![a]", "P:#+ P:! [ a ]"},
                                         FileCase{"#! // c\n /* d */ [a]", "P:#+ P:! [ a ]"},
                                         FileCase{" #!x", "P:#+ P:! x"}, FileCase{"", ""},
                                         FileCase{" \n\t", ""}));

// The viewer's lexing: lexemes handed over in runs, as lex_file reads them.
struct RenderingSink final : LexemeSink {
  // Grows across calls. The separator depends on whether anything was written before, not on the
  // index within a run, so the result is the same however the lexemes are divided.
  std::string out;
  void take(const Lexeme* lexemes, size_t count) override {
    for (size_t i = 0; i < count; ++i) out += (out.empty() ? "" : " ") + render(lexemes[i]);
  }
};

TEST(Lexer, HandsAFileToASink) {
  RenderingSink whole;
  ASSERT_TRUE(lex_file_into("#!run\nfn a() {}", Edition::E2021, whole).ok());
  EXPECT_EQ(whole.out, "fn a ( ) { }");
  RenderingSink cut;
  // The error comes back through the result, with the place it has in the file. What the sink
  // received before it is left unchecked.
  Result<Unit, LexError> r = lex_file_into("a\n b ) c", Edition::E2021, cut);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "unexpected closing delimiter: `)`");
  EXPECT_EQ(std::to_string(r.error().line) + ":" + std::to_string(r.error().column), "2:4");
}

TEST(Lexer, KeepsAShebangInAFragment) { EXPECT_EQ(shape("#!x"), "P:#+ P:! x"); }

TEST(Lexer, PlacesTokensAfterAShebang) {
  LexResult r = lex_file("#!run\n  x", Edition::E2021);
  ASSERT_TRUE(r.ok());
  const Lexeme& x = r->lexemes[0];
  EXPECT_EQ(
      std::to_string(x.line) + ":" + std::to_string(x.column) + "@" + std::to_string(x.offset),
      "2:3@8");
}

// Spans inside the text are replaced by the one given, down to the innermost `d`. The five trees
// are `a`, two colons, `b` and the parentheses, which count as one tree and hold `c`, the comma
// and the bracket group. The first colon keeps its joint spacing.
TEST(LexAt, PutsEveryTreeAtTheSpanAndNestsGroups) {
  Result<TokenStream> r = lex_at("a::b(c, [d])", Span{7});
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r->size(), 5u);
  EXPECT_EQ((*r)[1].spacing, Spacing::Joint);
  const TokenTree& call = (*r)[4];
  ASSERT_TRUE(call.is_group(Delimiter::Parenthesis));
  EXPECT_EQ(call.span, Span{7});
  ASSERT_EQ(call.stream().size(), 3u);
  EXPECT_TRUE(call.stream()[2].is_group(Delimiter::Bracket));
  EXPECT_EQ(call.stream()[2].stream()[0].span, Span{7});
  EXPECT_EQ(call.stream()[2].stream()[0].text, "d");
}

// Start and end are both the span passed in; the column of the open quote within the text is not
// reported.
TEST(LexAt, ReportsAnErrorAtTheSpan) {
  Result<TokenStream> r = lex_at("a \"open", Span{3});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "unterminated double quote string");
  EXPECT_EQ(r.error().start, Span{3});
  EXPECT_EQ(r.error().end, Span{3});
}

// One stack frame per level could overflow the stack at this depth. Unlike the readers of types
// and bounds, which may refuse deep input, lex_at must succeed and deliver the whole chain down to
// `x`.
TEST(LexAt, BuildsDeepNestingWithoutRecursion) {
  constexpr int depth = 100000;
  Result<TokenStream> r = lex_at(testing_support::nested("(", "x", ")", depth), Span{1});
  ASSERT_TRUE(r.ok());
  testing_support::expect_nested_chain(*r, depth, "x");
}

}  // namespace
}  // namespace vireo
