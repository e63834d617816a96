// What an editor sends while the user types: unfinished bodies and argument
// lists. The rewritten function must come back each time, with at most one
// error, so that completion keeps working inside the function.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "entry_expansion.hpp"
#include "host/boundary/abi.h"
#include "standalone/standalone_host.hpp"

namespace vireo::entry {
namespace {

using standalone::to_text;

struct EditorCase {
  const char* name;
  VireoAttributeEntry entry;
  const char* args;
  const char* item;
  const char* signature;       // source of what the rewritten function starts with
  const char* body_statement;  // source of a user statement that must reappear
  const char* message;         // null: nothing to report
  const char* start = nullptr;
  const char* end = nullptr;  // = start when null
};

void PrintTo(const EditorCase& c, std::ostream* os) { *os << c.name; }

// The body's statements sit in the async block: `let body = async { ... } ;`.
std::string async_block_text(const TokenStream& function) {
  const TokenTree* body = testing::brace_group(function);
  if (body == nullptr) return "<no body>";
  const TokenStream& inside = body->stream();
  for (size_t i = 0; i + 1 < inside.size(); ++i) {
    if (inside[i].is_ident("async") && inside[i + 1].is_group(Delimiter::Brace)) {
      return to_text(inside[i + 1].stream());
    }
  }
  return "<no async block>";
}

class EditorResilienceTest : public ::testing::TestWithParam<EditorCase> {};

TEST_P(EditorResilienceTest, GivesTheRewrittenFunctionAndAtMostOneError) {
  const EditorCase& c = GetParam();
  standalone::Host host;
  standalone::Expanded out = host.expand_attribute(c.entry, c.args, c.item);
  ASSERT_FALSE(out.failed) << out.message;
  testing::TakenApart parts = testing::take_apart(host, out.tokens);
  std::string function = to_text(parts.function);
  EXPECT_EQ(function.find(to_text(standalone::lex_plain(c.signature))), 0u) << function;
  EXPECT_NE(async_block_text(parts.function).find(to_text(standalone::lex_plain(c.body_statement))),
            std::string::npos)
      << function;
  EXPECT_EQ(testing::runtime_text(parts.function).rfind("return ", 0), 0u) << function;
  if (c.message == nullptr) {
    EXPECT_TRUE(parts.errors.empty()) << to_text(out.tokens);
    return;
  }
  ASSERT_EQ(parts.errors.size(), 1u) << to_text(out.tokens);
  EXPECT_EQ(parts.errors[0].message, c.message);
  EXPECT_EQ(parts.errors[0].start, c.start);
  EXPECT_EQ(parts.errors[0].end, c.end ? c.end : c.start);
}

constexpr const char* typing_body =
    "async fn main() {\n"
    "    let config = load();\n"
    "    let port = config.;\n"
    "    serve(port).await;\n"
    "}";

INSTANTIATE_TEST_SUITE_P(
    WhileTyping, EditorResilienceTest,
    ::testing::Values(
        // The body is carried, not parsed: an unfinished expression is the
        // compiler's to report.
        EditorCase{"unfinished_expression", vireo_main, "", typing_body, "fn main()",
                   "let port = config.;", nullptr},
        EditorCase{"unfinished_call", vireo_test, "", "async fn t() { let v = f(a, ); v.; }",
                   "#[::core::prelude::v1::test] fn t()", "let v = f(a, );", nullptr},
        EditorCase{"unfinished_match", vireo_main, "flavor = \"current_thread\"",
                   "async fn main() { match v { 1 => } }", "fn main()", "match v { 1 => }",
                   nullptr},
        EditorCase{"value_not_written", vireo_main, "flavor = ", typing_body, "fn main()",
                   "let port = config.;", "unexpected end of input, expected expression",
                   "call_site"},
        EditorCase{"key_half_written", vireo_main, "flavor = \"current_thread\", work", typing_body,
                   "fn main()", "let port = config.;",
                   "Unknown attribute work is specified; expected one of: `flavor`, "
                   "`worker_threads`, `start_paused`, `crate`, `unhandled_panic`.",
                   "a1:28"},
        EditorCase{"missing_comma", vireo_main, "flavor = \"multi_thread\" worker_threads = 2",
                   typing_body, "fn main()", "let port = config.;", "expected `,`", "a1:25"},
        EditorCase{"not_async_yet", vireo_main, "", "fn main() { let port = config.; }",
                   "fn main()", "let port = config.;",
                   "the `async` keyword is missing from the function declaration", "1:1"},
        EditorCase{"test_not_async_yet", vireo_test, "", "pub fn t() { assert!(x.); }",
                   "#[::core::prelude::v1::test] pub fn t()", "assert!(x.)",
                   "the `async` keyword is missing from the function declaration", "1:5"}),
    [](const ::testing::TestParamInfo<EditorCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vireo::entry
