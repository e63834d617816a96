// What `#[vireo::main]` and `#[vireo::test]` emit for a function they accept:
// the rewritten function as text, the runtime expression for each
// configuration, and the spans of every emitted token.
#include <gtest/gtest.h>

#include <string>

#include "entry_expansion.hpp"
#include "golden_dump.hpp"
#include "host/boundary/abi.h"
#include "runtime_tail.hpp"
#include "standalone/standalone_host.hpp"

namespace vireo::entry {
namespace {

using standalone::to_text;
using testing::runtime_expression;
using testing::runtime_tail;
using testing::runtime_text;
using testing::take_apart;

// One row of the whole-function test. `text` is a std::string where the other fields are plain
// pointers, because the expected output is joined at run time from literals and the result of
// runtime_tail.
struct EmitCase {
  const char* name;
  // Chooses the attribute to expand. The defaults differ: with no arguments vireo_main builds a
  // multi-thread runtime and vireo_test a current-thread one.
  VireoAttributeEntry entry;
  const char* args;
  const char* item;
  // Compared for equality, so the spacing of to_text counts: `main()` reads `main ()`, nothing is
  // put just inside parentheses or brackets, and an empty body is `{}`.
  std::string text;
};

class FunctionTextTest : public ::testing::TestWithParam<EmitCase> {};

// Compares the complete output, not just the function, so a compile error appended to it fails the
// row as surely as a wrong token.
TEST_P(FunctionTextTest, RewritesTheWholeFunction) {
  standalone::Host host;
  standalone::Expanded out =
      host.expand_attribute(GetParam().entry, GetParam().args, GetParam().item);
  // A reported mistake does not set `failed`: compile errors arrive as tokens. Stopping here shows
  // the host's message instead of a long text mismatch.
  ASSERT_FALSE(out.failed) << out.message;
  EXPECT_EQ(to_text(out.tokens), GetParam().text);
}

// The start of the builder chain in token text. The local flavour begins with this one too and
// differs in its last call, `build_local (...)` instead of `build ()`.
constexpr const char* current_thread = "vireo :: runtime :: Builder :: new_current_thread ()";
constexpr const char* multi_thread = "vireo :: runtime :: Builder :: new_multi_thread ()";

// The `main` rows go straight from the async block to the runtime tail. The `test` rows first pin
// the body and retype it as a pinned `dyn Future`, whose Output repeats the declared return type,
// or is `()` when there is none.
INSTANTIATE_TEST_SUITE_P(
    Functions, FunctionTextTest,
    ::testing::Values(
        EmitCase{"main_current_thread", vireo_main, "flavor = \"current_thread\"",
                 "async fn main() { work().await; }",
                 "fn main () { let body = async { work () . await ; } ; " +
                     runtime_tail(current_thread) + " }"},
        // The return type stays in the signature only; inner attributes
        // become outer ones after the function's own.
        EmitCase{
            "main_return_type_inner_attrs", vireo_main, "",
            "#[doc = \"d\"] pub async fn main() -> Result<(), E> { #![allow(unused)] Ok(()) }",
            "# [doc = \"d\"] # [allow (unused)] pub fn main () -> Result < () , E > { let body = "
            "async { Ok (()) } ; " +
                runtime_tail(multi_thread) + " }"},
        // Only `async` leaves the signature.
        EmitCase{
            "main_signature_kept", vireo_main, "",
            "pub(crate) async unsafe extern \"C\" fn run<'a, T: Copy>(x: &'a T) -> T where T: "
            "Send {}",
            "pub (crate) unsafe extern \"C\" fn run < 'a , T : Copy > (x : & 'a T) -> T where T "
            ": Send { let body = async {} ; " +
                runtime_tail(multi_thread) + " }"},
        // A configured path names the runtime everywhere, `pin!` included.
        EmitCase{
            "test_crate_path", vireo_test, "crate = \"my_rt\"",
            "#[inline] async fn t() -> Result<(), E> { #![allow(unused)] a; b }",
            "# [inline] # [allow (unused)] # [:: core :: prelude :: v1 :: test] fn t () -> Result "
            "< () , E > { let body = async { a ; b } ; my_rt :: pin ! (body) ; let body : :: "
            "core :: pin :: Pin < & mut dyn :: core :: future :: Future < Output = Result < () "
            ", E > >> = body ; " +
                runtime_tail("my_rt :: runtime :: Builder :: new_current_thread ()") + " }"},
        // The local flavour's check guards the runtime block.
        EmitCase{
            "test_local", vireo_test_rt, "flavor = \"local\"", "async fn t() {}",
            "# [:: core :: prelude :: v1 :: test] fn t () { let body = async {} ; vireo :: pin ! "
            "(body) ; let body : :: core :: pin :: Pin < & mut dyn :: core :: future :: Future "
            "< Output = () >> = body ; # [cfg (not (vireo_unstable))] compile_error ! (\"The "
            "local runtime flavor is only available when `vireo_unstable` is set.\") ; " +
                runtime_tail(current_thread, "build_local (Default :: default ())",
                             "vireo_unstable") +
                " }"}),
    [](const auto& info) { return std::string(info.param.name); });

// The function is the same for each row, so a difference in the output comes from the entry or its
// arguments alone.
struct RuntimeCase {
  VireoAttributeEntry entry;
  const char* args;
  const char* chain;  // the runtime expression up to `. enable_all`
  // How the chain ends. The local flavour needs another value, since its runtime is made by
  // `build_local`.
  const char* build = "build ()";
};

class RuntimeExpressionTest : public ::testing::TestWithParam<RuntimeCase> {};

// Expands a fixed function and compares only its runtime expression. The empty parameter list
// keeps the check on a `main` with parameters out of the way.
TEST_P(RuntimeExpressionTest, FollowsTheConfiguration) {
  standalone::Host host;
  standalone::Expanded out =
      host.expand_attribute(GetParam().entry, GetParam().args, "async fn f() { g(); }");
  ASSERT_FALSE(out.failed) << out.message;
  testing::TakenApart parts = take_apart(host, out.tokens);
  // The streamed message is evaluated only when the assertion fails, so errors[0] is read just
  // when there is an error.
  ASSERT_TRUE(parts.errors.empty()) << parts.errors[0].message;
  EXPECT_EQ(runtime_text(parts.function), runtime_expression(GetParam().chain, GetParam().build));
}

// Keys match in any case and numbers are normalised: `Worker_Threads = 0x10` gives `worker_threads
// (16usize)`. The largest 64-bit value still passes, and loses its underscores and `u64` suffix.
// An ordinary comment inside the `crate` string leaves no trace in the path.
INSTANTIATE_TEST_SUITE_P(
    Configurations, RuntimeExpressionTest,
    ::testing::Values(
        RuntimeCase{vireo_main, "", "vireo :: runtime :: Builder :: new_multi_thread ()"},
        RuntimeCase{vireo_test, "", "vireo :: runtime :: Builder :: new_current_thread ()"},
        RuntimeCase{vireo_test_rt, "", "vireo :: runtime :: Builder :: new_current_thread ()"},
        RuntimeCase{vireo_main_rt, "flavor = \"current_thread\",",
                    "vireo :: runtime :: Builder :: new_current_thread ()"},
        RuntimeCase{vireo_main, "flavor = \"multi_thread\", worker_threads = 1",
                    "vireo :: runtime :: Builder :: new_multi_thread () . worker_threads (1usize)"},
        RuntimeCase{
            vireo_test, "Worker_Threads = 0x10, FLAVOR = r\"multi_thread\"",
            "vireo :: runtime :: Builder :: new_multi_thread () . worker_threads (16usize)"},
        RuntimeCase{vireo_main, "worker_threads = 18_446_744_073_709_551_615u64",
                    "vireo :: runtime :: Builder :: new_multi_thread () . worker_threads "
                    "(18446744073709551615usize)"},
        // Options come out in a fixed order whatever the order written.
        RuntimeCase{vireo_main,
                    "unhandled_panic = \"shutdown_runtime\", start_paused = true, flavor = "
                    "\"current_thread\"",
                    "vireo :: runtime :: Builder :: new_current_thread () . start_paused (true) . "
                    "unhandled_panic (vireo :: runtime :: UnhandledPanic :: ShutdownRuntime)"},
        RuntimeCase{vireo_test, "start_paused = false",
                    "vireo :: runtime :: Builder :: new_current_thread () . start_paused (false)"},
        RuntimeCase{
            vireo_main, "flavor = \"local\", unhandled_panic = \"ignore\"",
            "vireo :: runtime :: Builder :: new_current_thread () . unhandled_panic (vireo :: "
            "runtime :: UnhandledPanic :: Ignore)",
            "build_local (Default :: default ())"},
        RuntimeCase{vireo_main,
                    "crate = \"::outer::inner\", flavor = \"current_thread\", unhandled_panic = "
                    "\"ignore\"",
                    ":: outer :: inner :: runtime :: Builder :: new_current_thread () . "
                    "unhandled_panic (:: outer :: inner :: runtime :: UnhandledPanic :: Ignore)"},
        RuntimeCase{vireo_main, "crate = \"vireo::reexport\"",
                    "vireo :: reexport :: runtime :: Builder :: new_multi_thread ()"},
        RuntimeCase{vireo_main, "crate = \"my_rt /* the runtime */\"",
                    "my_rt :: runtime :: Builder :: new_multi_thread ()"},
        RuntimeCase{vireo_main, "crate = \"my_rt // the runtime\"",
                    "my_rt :: runtime :: Builder :: new_multi_thread ()"}));

struct AnchorCase {
  // Braces included. It follows a 13-character head, so the character at index i stands at column
  // 14 + i: the `v` of `{ v }` has index 2 and column 16.
  const char* body;
  const char* start;  // where the builder chain is reported
  const char* end;    // where `return`, `expect` and `block_on` are
};

class AnchorSpanTest : public ::testing::TestWithParam<AnchorCase> {};

// `async fn f() ` puts the body's `{` at column 14.
TEST_P(AnchorSpanTest, RuntimeCodeSitsOnTheLastStatement) {
  standalone::Host host;
  standalone::Expanded out =
      host.expand_attribute(vireo_main, "", std::string("async fn f() ") + GetParam().body);
  ASSERT_FALSE(out.failed) << out.message;
  const TokenTree* body = testing::brace_group(out.tokens);
  ASSERT_NE(body, nullptr);
  const TokenTree* block = nullptr;
  for (const TokenTree& t : body->stream()) {
    // The async block is a brace group at this level too, and for the body `{}` it is empty, so
    // emptiness is tested before the first tree is read. A leading `return` then tells the runtime
    // block from it.
    if (t.is_group(Delimiter::Brace) && !t.stream().empty() && t.stream()[0].is_ident("return")) {
      block = &t;
    }
  }
  ASSERT_NE(block, nullptr);
  const TokenStream& runtime = block->stream();
  // The block opens with `return`, `vireo`, `:`, `:`, `runtime`. Each colon of `::` is a tree of
  // its own, hence index 4 for `runtime`.
  EXPECT_EQ(host.where(runtime[1].span), GetParam().start);  // `vireo`
  EXPECT_EQ(host.where(runtime[4].span), GetParam().start);  // `runtime`
  EXPECT_EQ(host.where(block->span), GetParam().end);
  EXPECT_EQ(host.where(runtime[0].span), GetParam().end);      // `return`
  EXPECT_EQ(host.where(runtime.back().span), GetParam().end);  // `;`
}

// In `{ a; g(x); }` the last statement is `g(x);`, from `g` at column 19 to `;` at 23. In `{ g(x)
// }` the last token is the whole group `(x)`, placed at its opening column 17. No `;` follows the
// `if` block, so `if c { x; } y` counts as one statement from 16 to 28; the `;` within the braces
// belongs to the group.
INSTANTIATE_TEST_SUITE_P(Bodies, AnchorSpanTest,
                         ::testing::Values(AnchorCase{"{}", "call_site", "call_site"},
                                           AnchorCase{"{ v }", "1:16", "1:16"},
                                           AnchorCase{"{ let v = 1; v }", "1:27", "1:27"},
                                           AnchorCase{"{ a; g(x); }", "1:19", "1:23"},
                                           AnchorCase{"{ g(x) }", "1:16", "1:17"},
                                           AnchorCase{"{ if c { x; } y }", "1:16", "1:28"}));

// With no statement every emitted token is at the call site; only the
// user's own signature and braces keep theirs.
TEST(EntryEmit, EmptyBodyEmitsAtTheCallSite) {
  standalone::Host host;
  standalone::Expanded out = host.expand_attribute(vireo_test, "", "async fn t() {}");
  ASSERT_FALSE(out.failed) << out.message;
  std::string dump = host.dump(out.tokens);
  std::string located;
  // Keeps the dump lines that name a real position. The walk steps past a newline each time, so it
  // relies on the last line ending in one too.
  for (size_t at = 0; at < dump.size();) {
    size_t eol = dump.find('\n', at);
    std::string line = dump.substr(at, eol - at);
    if (line.find("call_site") == std::string::npos) located += line + "\n";
    at = eol + 1;
  }
  // `async` at 1:1 is gone from the output. The indented `GROUP {}` is the async block inside the
  // function's body; it carries the position of the same user braces, 1:14.
  EXPECT_EQ(located, "IDENT fn 1:7\nIDENT t 1:10\nGROUP () 1:11\nGROUP {} 1:14\n  GROUP {} 1:14\n");
}

// Every token with its spacing and span: runtime code at the first (`f`,
// 3:5) and last (`;`, 3:9) tokens of the last statement, `body` and the
// option values at the call site, the path at its string literal, the
// user's tokens where they were written.
TEST(EntryEmit, EveryTokenAtItsSpan) {
  standalone::Host host;
  standalone::Expanded out =
      host.expand_attribute(vireo_test, "flavor = \"local\", crate = \"rt\", start_paused = true",
                            "async fn t() -> u8 {\n    let v = 1;\n    f(v);\n}");
  ASSERT_FALSE(out.failed) << out.message;
  testing_support::expect_dump("entry_every_token", host.dump(out.tokens));
}

}  // namespace
}  // namespace vireo::entry
