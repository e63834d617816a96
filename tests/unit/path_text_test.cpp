// The splitting of a crate path's text: what it takes comes out as the
// lexer of whole files splits it (spacing, groups and spans included), and
// what no path is made of is refused.
#include <gtest/gtest.h>

#include <string>

#include "host/syntax/path_text.hpp"
#include "standalone/lex/lex_stream.hpp"
#include "standalone/standalone_host.hpp"
#include "tests/unit/reader_cases.hpp"

namespace vireo {
namespace {

TEST(PathText, SplitsAsTheLexerDoes) {
  standalone::Host host;
  for (const char* text : {
           "vireo",
           "::vireo::inner",
           "crate::tests::rt",
           "self::a",
           "super::b",
           "r#async::r#try",
           "_",
           " a ::\tb\r\n::c ",
           "a::b<'c, [u8; 3], &'static T>",
           "a::<Vec<u8>>::b",
           "Fn(u8, &mut T) -> u8",
           "a<{ 1_000 + 2 }, N>",
           "a<dyn T + Send + ?Sized, !, *const U>",
           "a<T = U, V: W>",
           "m\xc3\xb3"
           "dulo::rt",
           "a $ % ^ | ~ @ . ; = /",
           "a<{ 1 / 2 }>",
           "",
           // Plain comments, which are whitespace.
           "vireo /* the runtime */",
           "vireo // the runtime",
           "vireo //// four slashes",
           "vireo /**/ /***/ /*/ */",
           "crate:: /* a /* nested */ note */ rt",
           "a // note\n::b",
           "a:/**/:b",
           "a:// note\n:b",
       }) {
    Result<TokenStream> lexed = lex_at(text, Span{5});
    ASSERT_TRUE(lexed.ok()) << text;
    Result<TokenStream> split = split_path_text(text, Span{5});
    ASSERT_TRUE(split.ok()) << text;
    EXPECT_EQ(host.dump(*split), host.dump(*lexed)) << text;
  }
}

// A plain comment is whitespace, also between the two `:` of a `::`.
TEST(PathText, PlainCommentsAreWhitespace) {
  struct Case {
    const char* text;
    const char* tokens;
  } cases[] = {
      {"vireo /* the runtime */", "vireo"},
      {"vireo // the runtime", "vireo"},
      {"vireo //// four slashes", "vireo"},
      {"/**/vireo/***/", "vireo"},
      {"crate::/* a /* nested */ note */rt", "crate :: rt"},
      {"a // note\n::b", "a :: b"},
      {"a:/**/:b", "a : : b"},
  };
  for (const Case& c : cases) {
    Result<TokenStream> split = split_path_text(c.text, Span{5});
    ASSERT_TRUE(split.ok()) << c.text;
    EXPECT_EQ(standalone::to_text(*split), c.tokens) << c.text;
  }
}

TEST(PathText, RefusesWhatNoPathIsMadeOf) {
  for (const char* text : {
           "a /// doc",     // doc comments, which are attributes
           "a //! doc",     //
           "a /** doc */",  //
           "a /*! doc */",  //
           "a /* open",     // comments never closed
           "a /* /* */",    //
           "\"s\"",         // quoted literals
           "a<'c'>",        //
           "a<b'c'>",       // a prefix
           "a'b",           //
           "r#crate",       // names that cannot be raw
           "r#_",           //
           "'r#a",          // raw lifetimes
           "#a",            // `#` at all
           "1x",            // suffixes, floats and other bases
           "1.5",           //
           "0x10",          //
           "a(",            // unbalanced groups
           "a)",            //
           "(a]",           //
           "a\\b",          // characters that start no token
           "a`b",           //
           "\xe2\x82\xac",  // not an identifier character
           "a\xc3",         // not UTF-8
       }) {
    EXPECT_FALSE(split_path_text(text, Span{5}).ok()) << text;
  }
}

TEST(PathText, NestsDeepGroupsWithoutRecursion) {
  constexpr int depth = 100000;
  Result<TokenStream> split =
      split_path_text(testing_support::nested("(", "x", ")", depth), Span{1});
  ASSERT_TRUE(split.ok());
  testing_support::expect_nested_chain(*split, depth, "x");
}

}  // namespace
}  // namespace vireo
