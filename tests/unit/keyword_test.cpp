/*
 * Checks is_keyword word by word against a table of reserved words and near misses. The function
 * gets the word and no edition, so one answer has to serve all editions: `async` and `dyn` count
 * as reserved, `gen` does not. Words that are special only in some places, such as `union` and
 * `default`, are ordinary identifiers here.
 */
#include "host/syntax/keyword.hpp"

#include <gtest/gtest.h>

namespace vireo {
namespace {

// Reserved words of every first letter, the longest among them, and words
// that share a keyword's first letter, prefix or length without being one.
TEST(Keyword, ReservedWordsAndTheirNeighbours) {
  // The match is on the whole word and minds case: `Self` is reserved and `SELF` is not. `r#fn` is
  // the raw spelling that makes an identifier of a keyword. The empty word has no first letter to
  // look at, and `[`, `~` and the non-ASCII word begin outside the letters.
  struct Case {
    const char* word;
    bool reserved;
  } cases[] = {
      {"as", true},
      {"async", true},
      {"await", true},
      {"abstract", true},
      {"break", true},
      {"become", true},
      {"box", true},
      {"const", true},
      {"continue", true},
      {"crate", true},
      {"do", true},
      {"dyn", true},
      {"else", true},
      {"enum", true},
      {"extern", true},
      {"false", true},
      {"final", true},
      {"fn", true},
      {"for", true},
      {"if", true},
      {"impl", true},
      {"in", true},
      {"let", true},
      {"loop", true},
      {"macro", true},
      {"match", true},
      {"mod", true},
      {"move", true},
      {"mut", true},
      {"override", true},
      {"priv", true},
      {"pub", true},
      {"ref", true},
      {"return", true},
      {"self", true},
      {"Self", true},
      {"static", true},
      {"struct", true},
      {"super", true},
      {"trait", true},
      {"true", true},
      {"try", true},
      {"type", true},
      {"typeof", true},
      {"unsafe", true},
      {"unsized", true},
      {"use", true},
      {"virtual", true},
      {"where", true},
      {"while", true},
      {"yield", true},
      {"a", false},
      {"asy", false},
      {"asyncs", false},
      {"Async", false},
      {"abstracts", false},
      {"s", false},
      {"selfish", false},
      {"SELF", false},
      {"S", false},
      {"union", false},
      {"raw", false},
      {"gen", false},
      {"macro_rules", false},
      {"default", false},
      {"r#fn", false},
      {"_", false},
      {"", false},
      {"z", false},
      {"yields", false},
      {"x", false},
      {"main", false},
      {"Z", false},
      {"Vec", false},
      {"[", false},
      {"~", false},
      {"\xC3\xA9t\xC3\xA9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_keyword(c.word), c.reserved) << c.word;
}

}  // namespace
}  // namespace vireo
