/*
 * Reads the visibility in front of an item and checks its kind, the tokens it prints and the
 * tokens left for the next reader. One test body runs for each VisCase row, and a separate test
 * covers a malformed `pub(in ...)`.
 */
#include "host/syntax/visibility.hpp"

#include <gtest/gtest.h>

#include "standalone/standalone_host.hpp"

namespace vireo {
namespace {

using standalone::to_text;

// `printed` and `rest` together make up the whole input, so an inherited visibility has an empty
// `printed` and all of the input in `rest`.
struct VisCase {
  const char* input;
  VisKind kind;
  const char* printed;
  const char* rest;  // what the reader leaves behind
};

class VisibilityTest : public testing::TestWithParam<VisCase> {};

TEST_P(VisibilityTest, ReadsAndPrintsBack) {
  const VisCase& tc = GetParam();
  standalone::Host host;
  TokenStream input = host.stream(tc.input);
  // The reader moves this cursor past what it takes. Afterwards `c.ptr` splits the input: the
  // visibility lies before it, the rest after it.
  Cursor c = Cursor::over(input);
  Result<Visibility> vis = read_visibility(c);
  ASSERT_TRUE(vis.ok()) << vis.error().message;
  EXPECT_EQ(vis->kind, tc.kind);
  TokenStream printed;
  to_tokens(printed, *vis);
  EXPECT_EQ(to_text(printed), tc.printed);
  // Printing gives the very trees that were read, spans included.
  EXPECT_EQ(host.dump(printed), host.dump(TokenStream({input.begin(), c.ptr})));
  EXPECT_EQ(to_text(TokenStream({c.ptr, c.end})), tc.rest);
}

// `pub (crate::A)` starts its group with `crate` just as `pub(crate)` does, yet is plain `pub`
// before a field's type, so the group's first token alone does not decide.
INSTANTIATE_TEST_SUITE_P(
    Forms, VisibilityTest,
    testing::Values(
        VisCase{"fn f", VisKind::Inherited, "", "fn f"},
        VisCase{"pub fn", VisKind::Public, "pub", "fn"},
        VisCase{"pub(crate) fn", VisKind::Crate, "pub (crate)", "fn"},
        VisCase{"pub(self) fn", VisKind::Self, "pub (self)", "fn"},
        VisCase{"pub(super) fn", VisKind::Super, "pub (super)", "fn"},
        VisCase{"pub(in crate::a) fn", VisKind::InPath, "pub (in crate :: a)", "fn"},
        VisCase{"pub(in super::super) fn", VisKind::InPath, "pub (in super :: super)", "fn"},
        // Tuple-struct fields: the group is the field's type.
        VisCase{"pub (crate::A, crate::B)", VisKind::Public, "pub", "(crate :: A , crate :: B)"},
        VisCase{"pub (crate::A)", VisKind::Public, "pub", "(crate :: A)"},
        VisCase{"pub (u8)", VisKind::Public, "pub", "(u8)"},
        VisCase{"pub ()", VisKind::Public, "pub", "()"},
        // A raw identifier is no keyword.
        VisCase{"r#pub fn", VisKind::Inherited, "", "r#pub fn"}));

// After `in` the group is read as a path and nothing else. `a` is that path, `b` at column 10 is
// left over, and the result is an error instead of a plain `pub` with the group left behind.
TEST(VisibilityErrors, InPathMustFillTheGroup) {
  standalone::Host host;
  TokenStream input = host.stream("pub(in a b) fn f");
  Cursor c = Cursor::over(input);
  Result<Visibility> vis = read_visibility(c);
  ASSERT_FALSE(vis.ok());
  EXPECT_EQ(vis.error().message, "unexpected token");
  EXPECT_EQ(host.where(vis.error().start), "1:10");
}

}  // namespace
}  // namespace vireo
