// The rewrite walk under vireo-expand: replaced trees at any depth, and
// groups in which nothing changed handed back as the host's own trees.
#include <gtest/gtest.h>

#include "standalone/standalone_host.hpp"
#include "tools/expand/walk.hpp"

namespace vireo::expand {
namespace {

TEST(Rewrite, RebuildsOnlyTheGroupsThatChanged) {
  standalone::Host host;
  TokenStream input = host.stream("a (b [c]) { d [x] }");
  TokenStream out = rewrite(input, [](const TokenStream& level, size_t i, TokenStream& o) {
    if (!level[i].is_ident("x")) return Taken{};
    o.push(TokenTree::ident("y", level[i].span));
    return Taken{1, true};
  });
  EXPECT_EQ(standalone::to_text(out), "a (b [c]) { d [y] }");
  ASSERT_EQ(out.size(), 3u);
  EXPECT_NE(out[1].host, no_host);
  EXPECT_EQ(out[1].host, input[1].host);  // untouched: the very tree
  EXPECT_EQ(out[2].host, no_host);        // rebuilt around the change
  EXPECT_EQ(out[2].span.id, input[2].span.id);
}

TEST(Rewrite, TakenButUnchangedKeepsTheGroup) {
  standalone::Host host;
  TokenStream input = host.stream("{ #[a] b }");
  TokenStream out = rewrite(input, [](const TokenStream& level, size_t i, TokenStream& o) {
    if (!level[i].is_punct('#')) return Taken{};
    o.push(level[i]);
    o.push(level[i + 1]);
    return Taken{2, false};
  });
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].host, input[0].host);
}

}  // namespace
}  // namespace vireo::expand
