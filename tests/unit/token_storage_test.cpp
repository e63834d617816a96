// What a tree owns lives as long as its last copy: made text, a group's
// contents (fetched once for all copies), host groups sharing one arena, and
// a group still held when the tree around it goes. The sanitizer builds
// catch a block freed early or never.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/token.hpp"

namespace vireo {
namespace {

// A host whose every group holds one ident naming its handle.
struct CountingHost {
  int fetches = 0;

  static TokenStream fetch(const void* ctx, uint32_t handle) {
    ++const_cast<CountingHost*>(static_cast<const CountingHost*>(ctx))->fetches;
    return TokenStream({TokenTree::ident("in_" + std::to_string(handle), Span{handle})});
  }
  GroupSource source() const { return {this, fetch}; }
};

TEST(TokenStorage, MadeTextOutlivesTheTreeItWasMadeFor) {
  Vec<TokenTree> copies;
  {
    TokenTree ident = TokenTree::ident("a_name_too_long_for_any_small_string", Span{1});
    TokenTree literal = TokenTree::string_literal("a value with \"quotes\"", Span{2});
    copies = {ident, literal.with_span(Span{3}), TokenTree::usize_literal(12345678901234, Span{4})};
  }
  EXPECT_EQ(copies[0].text, "a_name_too_long_for_any_small_string");
  EXPECT_EQ(copies[1].text, "a value with \"quotes\"");
  EXPECT_EQ(copies[1].make, LiteralMake::String);
  EXPECT_EQ(copies[2].text, "12345678901234usize");
}

TEST(TokenStorage, CopiesOfAGroupShareOneFetch) {
  CountingHost host;
  TokenTree copy;
  {
    HostGroups groups(1);
    TokenTree group = groups.make(Delimiter::Brace, Span{7}, 7, host.source());
    copy = group;
    ASSERT_EQ(group.stream().size(), 1u);
  }
  EXPECT_EQ(copy.stream()[0].text, "in_7");
  EXPECT_EQ(host.fetches, 1);
}

// The groups of one level, in any number and kept in any order, each stay
// readable until their last copy goes, the maker gone first.
TEST(TokenStorage, HostGroupsOutliveTheirMakerAndEachOther) {
  for (uint32_t count : {2u, 3u, 50u}) {
    CountingHost host;
    Vec<TokenTree> kept;
    {
      HostGroups groups(count);
      Vec<TokenTree> all;
      for (uint32_t h = 0; h < count; ++h) {
        all.push_back(groups.make(Delimiter::Parenthesis, Span{h}, h, host.source()));
      }
      for (uint32_t h = 1; h < count; h += 2) kept.push_back(all[h]);
    }
    ASSERT_EQ(kept.size(), count / 2) << count;
    for (size_t i = 0; i < kept.size(); ++i) {
      EXPECT_EQ(kept[i].host, 2 * i + 1) << count;
      EXPECT_EQ(kept[i].stream()[0].text, "in_" + std::to_string(2 * i + 1)) << count;
    }
    EXPECT_EQ(host.fetches, static_cast<int>(count / 2)) << count;
  }
}

// Tearing a deep tree down must not empty a group that a copy still holds.
TEST(TokenStorage, DeepTeardownSparesAGroupStillHeld) {
  const size_t depth = 100000, held_at = 60000;
  TokenTree held;
  {
    TokenTree tree = TokenTree::ident("leaf", Span{});
    for (size_t d = 0; d < depth; ++d) {
      tree = TokenTree::group(Delimiter::Bracket, TokenStream({tree}), Span{});
      if (d + 1 == depth - held_at) held = tree;
    }
  }
  size_t levels = 0;
  const TokenTree* at = &held;
  while (at->is_group()) {
    ASSERT_EQ(at->stream().size(), 1u) << "at level " << levels;
    at = &at->stream()[0];
    ++levels;
  }
  EXPECT_EQ(levels, depth - held_at);
  EXPECT_EQ(at->text, "leaf");
}

}  // namespace
}  // namespace vireo
