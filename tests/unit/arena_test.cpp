// Where a call's values live: the arena hands out aligned, disjoint blocks
// across its chunks and grows the last one in place, and a tree's text and
// a group's contents live there, shared by the tree's copies. The
// sanitizer builds catch a block read past its end or an arena never freed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/base/arena.hpp"
#include "host/tokens/token.hpp"

namespace vireo {
namespace {

TEST(Arena, GivesAlignedDisjointBlocksAcrossChunks) {
  struct Block {
    char* at;
    size_t bytes;
  };
  Arena* arena = Arena::make();
  std::vector<Block> blocks;
  // Small and large, at every alignment the arena promises (operator
  // new's: 16 on x86-64, 8 on s390x): tens of chunks, and blocks of their
  // own beside them.
  const size_t sizes[] = {1, 3, 8, 24, 100, 2049, 40000, 5};
  const size_t aligns[] = {1, 2, 4, 8, Arena::max_align};
  for (size_t i = 0; i < 3000; ++i) {
    size_t bytes = sizes[i % 8], align = aligns[i % 5];
    auto* at = static_cast<char*>(arena->allocate(bytes, align));
    ASSERT_EQ(reinterpret_cast<uintptr_t>(at) % align, 0u) << i;
    std::memset(at, static_cast<int>(i), bytes);
    blocks.push_back({at, bytes});
  }
  for (size_t i = 0; i < blocks.size(); ++i) {
    ASSERT_EQ(static_cast<unsigned char>(blocks[i].at[0]), i % 256) << i;
    ASSERT_EQ(static_cast<unsigned char>(blocks[i].at[blocks[i].bytes - 1]), i % 256) << i;
  }
  Arena::free(arena);
}

// A value aligned beyond the arena's promise is refused where it is named,
// not given a block at the wrong place.
template <class T>
concept MadeInArena = requires {
  arena_new<T>();
};
struct alignas(Arena::max_align) MostAligned {
  char c;
};
struct alignas(2 * Arena::max_align) Overaligned {
  char c;
};
static_assert(MadeInArena<MostAligned>);
static_assert(!MadeInArena<Overaligned>);

TEST(Arena, ExtendsOnlyTheLastBlockAndOnlyWithinItsChunk) {
  if (Arena::each_block_apart) GTEST_SKIP() << "blocks apart: none grows in place";
  Arena* arena = Arena::make();
  void* first = arena->allocate(16, 8);
  void* last = arena->allocate(16, 8);
  EXPECT_FALSE(arena->extend(first, 16, 32));
  EXPECT_TRUE(arena->extend(last, 16, 64));
  EXPECT_FALSE(arena->extend(last, 16, 128));  // no longer its size
  EXPECT_TRUE(arena->extend(last, 64, 128));
  EXPECT_FALSE(arena->extend(last, 128, size_t{1} << 30));
  EXPECT_FALSE(arena->extend(nullptr, 0, 8));
  auto* after = static_cast<char*>(arena->allocate(1, 1));
  EXPECT_EQ(after, static_cast<char*>(last) + 128);
  Arena::free(arena);
}

// A large block leaves its list from anywhere in it; a small one (unless
// every block is apart), or one of another arena, stays until its own arena
// goes. The test has no assertion of its own: what it checks is caught by
// AddressSanitizer alone (the `sanitizers` stage), as a block freed twice,
// freed while in use (the writes after each give-back), or never freed (the
// leak check at exit). In the plain build (the `unit` stage) it runs the
// same calls and shows only that none of them crashes.
TEST(Arena, GivesLargeBlocksBackInAnyOrder) {
  for (int order = 0; order < 6; ++order) {
    Arena* arena = Arena::make();
    Arena* other = Arena::make();
    void* large[3];
    for (void*& block : large) block = arena->allocate(Arena::large, 8);
    void* small = arena->allocate(64, 8);
    void* foreign = other->allocate(Arena::large * 2, 8);
    const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (int i : orders[order]) {
      arena->give_back(large[i], Arena::large);
      std::memset(arena->allocate(Arena::large, 8), order, Arena::large);
    }
    arena->give_back(small, 64);
    arena->give_back(foreign, Arena::large * 2);
    std::memset(foreign, 1, Arena::large * 2);
    if (!Arena::each_block_apart) std::memset(small, 1, 64);  // apart, every block goes back
    Arena::free(arena);
    Arena::free(other);
  }
}

// Each scope allocates from its own arena and gives the one before back.
TEST(Arena, ScopesNestAndRestore) {
  if (Arena::each_block_apart) GTEST_SKIP() << "blocks apart: no two are adjacent";
  ScratchArena outer;
  auto* a = static_cast<char*>(arena_allocate(8, 8));
  {
    ScratchArena inner;
    auto* b = static_cast<char*>(arena_allocate(8, 8));
    EXPECT_NE(b, a + 8);
  }
  EXPECT_EQ(static_cast<char*>(arena_allocate(8, 8)), a + 8);
}

// A host whose every group holds one ident naming its handle.
struct CountingHost {
  int fetches = 0;

  static TokenStream fetch(const void* ctx, uint32_t handle) {
    ++const_cast<CountingHost*>(static_cast<const CountingHost*>(ctx))->fetches;
    return TokenStream({TokenTree::ident("in_" + std::to_string(handle), Span{handle})});
  }
  GroupSource source() const { return {this, fetch}; }
};

// The text is copied: the trees do not view what they were made from.
TEST(TokenStorage, MadeTextIsTheTreesOwn) {
  Vec<TokenTree> copies;
  {
    std::string name = "a_name_too_long_for_any_small_string";
    std::string value = "a value with \"quotes\"";
    TokenTree ident = TokenTree::ident(name, Span{1});
    TokenTree literal = TokenTree::string_literal(value, Span{2});
    copies = {ident, literal.with_span(Span{3}), TokenTree::usize_literal(12345678901234, Span{4})};
    name.assign(name.size(), '#');
    value.assign(value.size(), '#');
  }
  EXPECT_EQ(copies[0].text, "a_name_too_long_for_any_small_string");
  EXPECT_EQ(copies[1].text, "a value with \"quotes\"");
  EXPECT_EQ(copies[1].make, LiteralMake::String);
  EXPECT_EQ(copies[2].text, "12345678901234usize");
}

TEST(TokenStorage, CopiesOfAGroupShareOneFetch) {
  CountingHost host;
  TokenTree group = TokenTree::host_group(Delimiter::Brace, Span{7}, 7, host.source());
  TokenTree copy = group;
  EXPECT_EQ(copy.host, 7u);
  ASSERT_EQ(group.stream().size(), 1u);
  EXPECT_EQ(copy.stream()[0].text, "in_7");
  EXPECT_EQ(host.fetches, 1);
}

}  // namespace
}  // namespace vireo
