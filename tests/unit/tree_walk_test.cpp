// walk_trees, the one walk of nested trees: the order of its calls, what a
// visitor's answers do (into a group or over it, skipping ahead, stopping),
// a group's trees from elsewhere, and depth that costs no call stack.
#include "host/tokens/tree_walk.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader_cases.hpp"
#include "standalone/standalone_host.hpp"

namespace vireo {
namespace {

// Writes each call: a tree as its text and depth, a leave as `)` after the
// group's open character. Goes into every group but `[...]`; at `skip`,
// moves on past the next tree; at `stop`, stops.
struct Record {
  std::string calls;

  WalkStep tree(const TokenTree& t, WalkLevel& level, size_t depth) {
    calls += std::to_string(depth);
    if (t.is_group()) {
      calls += open_char(t.delimiter);
      calls += ' ';
      return t.is_group(Delimiter::Bracket) ? WalkStep::Over : WalkStep::Into;
    }
    calls += std::string(t.text.empty() ? std::string(1, t.ch) : std::string(t.text)) + " ";
    if (t.is_ident("skip") && level.next != level.end) ++level.next;
    if (t.is_ident("stop")) return WalkStep::Stop;
    return WalkStep::Over;
  }
  void leave(const TokenTree& group, WalkLevel&) {
    calls += close_char(group.delimiter);
    calls += ' ';
  }
};

TEST(TreeWalk, CallsInOrder) {
  struct Case {
    const char* input;
    const char* calls;
    bool finished;
  };
  const Case cases[] = {
      {"", "", true},
      {"a b", "0a 0b ", true},
      {"a (b {c} d) e", "0a 0( 1b 1{ 2c } 1d ) 0e ", true},
      {"() {}", "0( ) 0{ } ", true},
      // Over a group: its trees are not walked, and it is not left.
      {"a [b (c)] d", "0a 0[ 0d ", true},
      {"(skip x y) z", "0( 1skip 1y ) 0z ", true},
      {"skip", "0skip ", true},
      {"(a (stop b) c) d", "0( 1a 1( 2stop ", false},
  };
  standalone::Host host;
  for (const Case& c : cases) {
    Record record;
    EXPECT_EQ(walk_trees(host.stream(c.input), record), c.finished) << c.input;
    EXPECT_EQ(record.calls, c.calls) << c.input;
  }
}

// A visitor with `contents` gives each group's trees itself: here the same
// two trees for every group, and none inside them.
TEST(TreeWalk, TakesAGroupsTreesFromTheVisitor) {
  standalone::Host host;
  TokenStream given = host.stream("x y");
  struct Given : Record {
    const TokenStream& given;
    explicit Given(const TokenStream& g) : given(g) {}
    const TokenStream& contents(const TokenTree&) { return given; }
  } visit(given);
  walk_trees(host.stream("a (b) {}"), visit);
  EXPECT_EQ(visit.calls, "0a 0( 1x 1y ) 0{ 1x 1y } ");
}

// 100,000 groups deep, with the calls of a small call stack: every level
// entered is left, and the innermost tree is seen at its depth.
TEST(TreeWalk, WalksHundredThousandLevels) {
  constexpr size_t deep = 100000;
  standalone::Host host;
  TokenStream input = host.stream(testing_support::nested("(", "x", ")", deep));
  struct Count {
    size_t entered = 0, left = 0, deepest = 0;
    WalkStep tree(const TokenTree& t, WalkLevel&, size_t depth) {
      if (!t.is_group()) {
        deepest = depth;
        return WalkStep::Over;
      }
      ++entered;
      return WalkStep::Into;
    }
    void leave(const TokenTree&, WalkLevel&) { ++left; }
  } count;
  EXPECT_TRUE(walk_trees<std::vector>(input, count));
  EXPECT_EQ(count.entered, deep);
  EXPECT_EQ(count.left, deep);
  EXPECT_EQ(count.deepest, deep);
}

}  // namespace
}  // namespace vireo
