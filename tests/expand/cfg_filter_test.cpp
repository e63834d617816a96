// Which cfg predicates a build decides: everything under --cfg, only the
// constant ones and the crate's features by default.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/syntax/cursor.hpp"
#include "standalone/standalone_host.hpp"
#include "tools/expand/cfg_filter.hpp"

namespace vireo::expand {
namespace {

std::optional<bool> holds(const char* predicate, const CfgSet& set) {
  TokenStream tokens = standalone::lex_plain(predicate);
  Cursor c = Cursor::over(tokens);
  Result<Meta> m = read_meta(c);
  EXPECT_TRUE(m.ok()) << predicate;
  return m.ok() ? cfg_holds(*m, set) : std::nullopt;
}

TEST(CfgFilter, DefaultBuildDecidesOnlyWhatItKnows) {
  CfgSet crate{{{"feature", "loud"}}, false, {"feature"}};
  CfgSet given{{{"unix", std::nullopt}}, true, {}};
  struct Case {
    const char* predicate;
    std::optional<bool> in_crate;  // the default build of a crate with `loud`
    std::optional<bool> given;     // --cfg unix
  };
  const Case cases[] = {
      {"all()", true, true},
      {"not(all())", false, false},
      {"any()", false, false},
      {"unix", std::nullopt, true},
      {"feature = \"loud\"", true, false},
      {"feature = \"quiet\"", false, false},
      {"all(unix, feature = \"quiet\")", false, false},  // one false item decides
      {"any(unix, feature = \"loud\")", true, true},     // one true item decides
      {"all(unix, feature = \"loud\")", std::nullopt, false},
      {"not(unix)", std::nullopt, false},
      {"not(a, b)", std::nullopt, std::nullopt},
      {"other(a)", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(holds(c.predicate, crate), c.in_crate) << c.predicate;
    EXPECT_EQ(holds(c.predicate, given), c.given) << c.predicate;
  }
}

}  // namespace
}  // namespace vireo::expand
