#include "host/syntax/meta.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader_cases.hpp"
#include "standalone/standalone_host.hpp"

namespace vireo {
namespace {

using standalone::to_text;
using namespace testing_support;

struct MetaCase {
  const char* input;
  MetaKind kind;
  const char* path;   // the path's text
  const char* ident;  // its single identifier; "" when it is no single one
  const char* value;  // name-value: the expression; list: the group
  const char* from;   // span of the first tree of the item
  const char* to;     // span of its last tree
};

class MetaFormTest : public testing::TestWithParam<MetaCase> {};

TEST_P(MetaFormTest, KeepsPathValueAndWholeItem) {
  const MetaCase& tc = GetParam();
  standalone::Host host;
  TokenStream input = host.stream(tc.input, "a");
  Result<Meta> meta = read_all(input, read_meta);
  ASSERT_TRUE(meta.ok()) << meta.error().message << " at " << host.where(meta.error().start);
  EXPECT_EQ(meta->kind, tc.kind);
  EXPECT_EQ(to_text(meta->path.tokens), tc.path);
  const TokenTree* ident = meta->path.single_ident();
  // `single_ident` returns null for a path such as `a::b` or `::flavor`; the table writes that as
  // an empty string, so null is mapped to one before comparing.
  EXPECT_EQ(ident ? std::string(ident->text) : "", tc.ident);
  if (meta->kind == MetaKind::NameValue) {
    EXPECT_EQ(to_text(meta->value.tokens), tc.value);
  }
  if (meta->kind == MetaKind::List) {
    // The group is wrapped in a stream of one tree so that its delimiters are printed too:
    // `cfg_attr[x]` must give `[x]`, not just `x`.
    EXPECT_EQ(to_text(TokenStream({meta->group})), tc.value);
  }
  // `SyntaxError::over` serves here only to get the spans of the first and last tree; the empty
  // message is never looked at. For `a::b` they start at columns 1 and 4.
  SyntaxError whole = SyntaxError::over(meta->tokens, "");
  EXPECT_EQ(host.where(whole.start), tc.from);
  EXPECT_EQ(host.where(whole.end), tc.to);
  TokenStream printed;
  to_tokens(printed, *meta);
  EXPECT_EQ(host.dump(printed), host.dump(input));
}

// The value column stays empty for the path forms, since neither value check runs for them. A
// list's last tree is its whole group, so `allow(unused, dead_code)` ends at column 6, where the
// parenthesis opens.
INSTANTIATE_TEST_SUITE_P(
    Forms, MetaFormTest,
    testing::Values(
        MetaCase{"multi_thread", MetaKind::Path, "multi_thread", "multi_thread", "", "a1:1",
                 "a1:1"},
        MetaCase{"a::b", MetaKind::Path, "a :: b", "", "", "a1:1", "a1:4"},
        MetaCase{"::flavor", MetaKind::Path, ":: flavor", "", "", "a1:1", "a1:3"},
        MetaCase{"crate", MetaKind::Path, "crate", "crate", "", "a1:1", "a1:1"},
        MetaCase{"crate = \"vireo\"", MetaKind::NameValue, "crate", "crate", "\"vireo\"", "a1:1",
                 "a1:9"},
        MetaCase{"worker_threads = 4 + 1", MetaKind::NameValue, "worker_threads", "worker_threads",
                 "4 + 1", "a1:1", "a1:22"},
        MetaCase{"doc = \"text\"", MetaKind::NameValue, "doc", "doc", "\"text\"", "a1:1", "a1:7"},
        MetaCase{"allow(unused, dead_code)", MetaKind::List, "allow", "allow",
                 "(unused , dead_code)", "a1:1", "a1:6"},
        MetaCase{"cfg_attr[x]", MetaKind::List, "cfg_attr", "cfg_attr", "[x]", "a1:1", "a1:9"},
        MetaCase{"a::b{c; d}", MetaKind::List, "a :: b", "", "{ c ; d }", "a1:1", "a1:5"}));

struct ListCase {
  const char* input;
  std::vector<std::string> items;
};

class MetaListTest : public testing::TestWithParam<ListCase> {};

TEST_P(MetaListTest, SplitsAtCommas) {
  standalone::Host host;
  TokenStream input = host.stream(GetParam().input, "a");
  Result<Vec<Meta>> list = read_all(input, read_meta_list);
  ASSERT_TRUE(list.ok()) << list.error().message;
  std::vector<std::string> items;
  // An item's tokens leave out the comma that ends it, so a trailing comma adds neither text nor
  // an empty item.
  for (const Meta& m : *list) items.push_back(to_text(m.tokens));
  EXPECT_EQ(items, GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(Lists, MetaListTest,
                         testing::Values(ListCase{"", {}},
                                         ListCase{"flavor = \"local\",", {"flavor = \"local\""}},
                                         ListCase{"a, b = 1, c(d, e), crate = \"x\"",
                                                  {"a", "b = 1", "c (d , e)", "crate = \"x\""}},
                                         // The `,` inside the value's group belongs to the value.
                                         ListCase{"a = f(1, 2), b", {"a = f (1 , 2)", "b"}}));

// The position is that of the token that could not be taken: in `a,, b` the second comma, column
// 3. When the input runs out there is no such token, and `call_site` is expected instead.
const FailCase kListFailures[] = {
    {"flavor = \"current_thread\" worker_threads = 2", "expected `,`", "a1:27"},
    {"a(b) c", "expected `,`", "a1:6"},
    {"a b", "expected `,`", "a1:3"},
    {"a,, b", "expected identifier", "a1:3"},
    {", a", "expected identifier", "a1:1"},
    {"a =", "unexpected end of input, expected expression", "call_site"},
    {"a = ,", "expected expression", "a1:5"},
    {"1 = 2", "expected identifier", "a1:1"},
};

TEST(MetaList, StopsAtTheFirstFault) { expect_failures(kListFailures, read_meta_list, "a"); }

}  // namespace
}  // namespace vireo
