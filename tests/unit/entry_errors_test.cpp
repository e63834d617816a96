// The one compile error of a failed `#[vireo::main]` or `#[vireo::test]`:
// its message, where it points, and what comes before it.
#include <gtest/gtest.h>

#include <string>

#include "entry_expansion.hpp"
#include "host/boundary/abi.h"
#include "runtime_tail.hpp"
#include "standalone/standalone_host.hpp"

namespace vireo::entry {
namespace {

using standalone::to_text;

// What the fallback configuration (a current-thread runtime with nothing
// set) makes of a function whose body is `{}`, after its head.
const std::string runtime_block =
    testing::runtime_tail("vireo :: runtime :: Builder :: new_current_thread ()");

// `head` is the signature as to_text prints it, without `async`. The body is fixed to an empty
// async block, so this fits only items whose body has no statements: `fn main ()` becomes `fn main
// () { let body = async {} ; ... }`.
std::string main_fallback(const std::string& head) {
  return head + " { let body = async {} ; " + runtime_block + " }";
}

// `attrs` is joined directly to the added test attribute, so it must be empty or end in a space,
// as `# [test] ` does. The user's attributes come first, then the added one, then the signature.
std::string test_fallback(const std::string& attrs, const std::string& head) {
  // The output type is fixed to `()` and the runtime path to the default `vireo`, so a row that
  // expects this text needs a function without a return type.
  return attrs + "# [:: core :: prelude :: v1 :: test] " + head +
         " { let body = async {} ; vireo :: pin ! (body) ; let body : :: core :: pin :: Pin < & "
         "mut dyn :: core :: future :: Future < Output = () >> = body ; " +
         runtime_block + " }";
}

// One failing expansion: what goes in, the single error, and the text before it. The fields from
// `end` on have defaults, so a row whose error covers one token and whose fallback is the usual
// one stops after `start`. A row that gives `before` must still write nullptr for an `end` it does
// not need.
struct ErrorCase {
  // The `_rt` entries behave as a build without the `rt-multi-thread` feature. vireo_main_rt fails
  // even with no arguments, because its default flavour is `multi_thread`; vireo_test_rt fails
  // when that flavour is asked for.
  VireoAttributeEntry entry;
  // Source between the attribute's parentheses; positions in it begin with `a`. In `flavor =
  // "bogus"` the key takes columns 1 to 6, `=` is at 8 and the literal at 10, so an error on the
  // value is reported at `a1:10`.
  const char* args;
  // Problems of the item win over those of the arguments. An item that cannot be read, a missing
  // `async` and parameters on `main` each hide a bad argument: `flavor` alone on `async fn main(x:
  // u8) {}` reports the parameters, not the missing value.
  const char* item;
  // Compared in full. Keys appear in lower case whatever was written, so `Foo = 1` reports `foo`,
  // while a string value keeps its case, as `Current_Thread` does.
  const char* message;
  // Where the first blamed token begins. For a repeated option that is the second value, not its
  // key: in `worker_threads = 2, worker_threads = 2` it is `a1:38`. `call_site` serves errors that
  // are pinned to no written token, such as input that ends too early or a disabled feature.
  const char* start;
  // Where the last blamed token begins, not where it stops: `core_threads = 2` runs from `a1:1` to
  // `a1:16`, the column of the `2`. A group counts as one token, so the attribute `#[test]` at the
  // start of an item runs from `1:1` to its bracket at `1:2`.
  const char* end = nullptr;  // = start when null
  // What comes before the error; empty: the fallback of `async fn main() {}`.
  std::string before = {};
};

// Both test entries add the test attribute and pin the body, so they share one fallback shape. The
// disabled feature changes which arguments fail, not this text.
bool is_test_entry(VireoAttributeEntry e) { return e == vireo_test || e == vireo_test_rt; }

// An empty `before` means the fallback of main_fn, so a row with another item must give its own
// text. That text need not be a rewritten function: an item that cannot be read comes back as it
// was, so `async fn f();` keeps its `async`.
std::string expected_before(const ErrorCase& c) {
  if (!c.before.empty()) return c.before;
  // The fallback also drops options that were read before the failure. `flavor = "local", flavor =
  // 5` gives the plain current-thread runtime, and `crate = "a", crate = "b"` keeps the path
  // `vireo`.
  return is_test_entry(c.entry) ? test_fallback("", "fn main ()") : main_fallback("fn main ()");
}

// Rows with two mistakes pin down the order of the checks. A zero `worker_threads` is refused when
// it is set, before the flavour is considered; the disabled feature is reported before a misplaced
// `start_paused`; and `worker_threads` is checked before `start_paused`. Reordering the checks
// changes which error the user sees.
class EntryErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// The text before the error is checked as strictly as the error itself. With `flavor = "bogus",
// foo = 1` reading stops at the bad value, so the unknown key `foo` adds no second error: the
// output is the current-thread fallback followed by one error at `a1:10`.
TEST_P(EntryErrorTest, ReportsOneErrorAfterTheOutput) {
  const ErrorCase& c = GetParam();
  standalone::Host host;
  standalone::Expanded out = host.expand_attribute(c.entry, c.args, c.item);
  // A bad argument or item is still a completed expansion whose tokens carry the error, so
  // `failed` must be false in these rows too.
  ASSERT_FALSE(out.failed) << out.message;
  testing::TakenApart parts = testing::take_apart(host, out.tokens);
  // Has to end the test on a mismatch, because the checks below read errors[0]. The whole output
  // is printed, which helps both when the error is absent and when there are several.
  ASSERT_EQ(parts.errors.size(), 1u) << to_text(out.tokens);
  EXPECT_EQ(parts.errors[0].message, c.message);
  EXPECT_EQ(parts.errors[0].start, c.start);
  // A row without `end` still makes a demand: the error must begin and end on the same token, so
  // one that spreads over its neighbours fails here.
  EXPECT_EQ(parts.errors[0].end, c.end ? c.end : c.start);
  EXPECT_EQ(to_text(parts.function), expected_before(c));
  // The error is the last thing in the output.
  EXPECT_EQ(out.tokens.back().kind, TokenKind::Group);
}

// The empty body matches the fixed async block of the fallbacks, and the empty parameter list
// passes the check on `main`. A row with this item therefore fails on its arguments or
// configuration alone.
constexpr const char* main_fn = "async fn main() {}";

// Reading the arguments: forms, keys and literal kinds.
INSTANTIATE_TEST_SUITE_P(
    Arguments, EntryErrorTest,
    ::testing::Values(
        ErrorCase{vireo_main, "", "fn main() {}",
                  "the `async` keyword is missing from the function declaration", "1:1", nullptr,
                  main_fallback("fn main ()")},
        // Not async hides every argument problem.
        ErrorCase{vireo_test, "flavor = \"bogus\"", "fn t() {}",
                  "the `async` keyword is missing from the function declaration", "1:1", nullptr,
                  test_fallback("", "fn t ()")},
        ErrorCase{vireo_main, "multi_thread", main_fn,
                  "Set the runtime flavor with #[vireo::main(flavor = \"multi_thread\")].", "a1:1"},
        ErrorCase{vireo_test, "Threaded_Scheduler", main_fn,
                  "Set the runtime flavor with #[vireo::test(flavor = \"multi_thread\")].", "a1:1"},
        ErrorCase{vireo_test, "single_threaded", main_fn,
                  "Set the runtime flavor with #[vireo::test(flavor = \"current_thread\")].",
                  "a1:1"},
        ErrorCase{vireo_main, "basic_scheduler", main_fn,
                  "Set the runtime flavor with #[vireo::main(flavor = \"current_thread\")].",
                  "a1:1"},
        ErrorCase{vireo_main, "flavor", main_fn, "The `flavor` attribute requires an argument.",
                  "a1:1"},
        ErrorCase{vireo_main, "crate", main_fn, "The `crate` attribute requires an argument.",
                  "a1:1"},
        ErrorCase{vireo_main, "core_threads", main_fn,
                  "Unknown attribute core_threads is specified; expected one of: `flavor`, "
                  "`worker_threads`, `start_paused`, `crate`, `unhandled_panic`.",
                  "a1:1"},
        ErrorCase{vireo_main, "core_threads = 2", main_fn,
                  "Attribute `core_threads` is renamed to `worker_threads`", "a1:1", "a1:16"},
        ErrorCase{
            vireo_main, "Foo = 1", main_fn,
            "Unknown attribute foo is specified; expected one of: `flavor`, `worker_threads`, "
            "`start_paused`, `crate`, `unhandled_panic`",
            "a1:1", "a1:7"},
        ErrorCase{vireo_main, "foo = bar", main_fn, "Must be a literal", "a1:7"},
        ErrorCase{vireo_main, "worker_threads = 4 + 1", main_fn, "Must be a literal", "a1:18",
                  "a1:22"},
        ErrorCase{vireo_main, "crate = vireo", main_fn, "Must be a literal", "a1:9"},
        ErrorCase{vireo_main, "a::b = 1", main_fn, "Must have specified ident", "a1:1", "a1:8"},
        ErrorCase{vireo_main, "::flavor = \"local\"", main_fn, "Must have specified ident", "a1:1",
                  "a1:12"},
        ErrorCase{vireo_main, "a::b", main_fn, "Must have specified ident", "a1:1", "a1:4"},
        ErrorCase{vireo_main, "flavor(\"local\")", main_fn, "Unknown attribute inside the macro",
                  "a1:1", "a1:7"},
        // The first failure ends the walk.
        ErrorCase{vireo_main, "flavor = \"bogus\", foo = 1", main_fn,
                  "No such runtime flavor `bogus`. The runtime flavors are `current_thread`, "
                  "`local`, and `multi_thread`.",
                  "a1:10"},
        ErrorCase{vireo_main, "flavor = \"current_thread\" worker_threads = 2", main_fn,
                  "expected `,`", "a1:27"}));

// The literal readers.
INSTANTIATE_TEST_SUITE_P(
    Literals, EntryErrorTest,
    ::testing::Values(
        ErrorCase{vireo_main, "worker_threads = \"4\"", main_fn,
                  "Failed to parse value of `worker_threads` as integer.", "a1:18"},
        ErrorCase{vireo_main, "worker_threads = 4.0", main_fn,
                  "Failed to parse value of `worker_threads` as integer.", "a1:18"},
        ErrorCase{vireo_main, "worker_threads = -1", main_fn,
                  "Failed to parse value of `worker_threads` as integer: invalid digit found in "
                  "string",
                  "a1:18"},
        ErrorCase{vireo_main, "worker_threads = 18446744073709551616", main_fn,
                  "Failed to parse value of `worker_threads` as integer: number too large to fit "
                  "in target type",
                  "a1:18"},
        ErrorCase{vireo_main, "start_paused = 1", main_fn,
                  "Failed to parse value of `start_paused` as bool.", "a1:16"},
        ErrorCase{vireo_main, "start_paused = \"true\"", main_fn,
                  "Failed to parse value of `start_paused` as bool.", "a1:16"},
        ErrorCase{vireo_main, "flavor = b\"local\"", main_fn,
                  "Failed to parse value of `flavor` as string.", "a1:10"},
        ErrorCase{vireo_main, "unhandled_panic = 'i'", main_fn,
                  "Failed to parse value of `unhandled_panic` as string.", "a1:19"},
        ErrorCase{vireo_main, "crate = 5", main_fn, "Failed to parse value of `crate` as path.",
                  "a1:9"},
        ErrorCase{vireo_main, "crate = \"\"", main_fn,
                  "Failed to parse value of `crate` as path: \"\"", "a1:9"},
        ErrorCase{vireo_main, "crate = \"a b\"", main_fn,
                  "Failed to parse value of `crate` as path: \"a b\"", "a1:9"},
        ErrorCase{vireo_main, "crate = \"1x\"", main_fn,
                  "Failed to parse value of `crate` as path: \"1x\"", "a1:9"},
        ErrorCase{vireo_main, "crate = \"a::\"", main_fn,
                  "Failed to parse value of `crate` as path: \"a::\"", "a1:9"},
        ErrorCase{vireo_main, "crate = \"\\\"x\"", main_fn,
                  "Failed to parse value of `crate` as path: \"\"x\"", "a1:9"},
        ErrorCase{vireo_main, "crate = \"vireo\"sfx", main_fn,
                  "Failed to parse value of `crate` as path: \"vireo\"", "a1:9"},
        // A doc comment is an attribute, no part of a path; an unclosed
        // comment no text.
        ErrorCase{vireo_main, "crate = \"vireo /** the runtime */\"", main_fn,
                  "Failed to parse value of `crate` as path: \"vireo /** the runtime */\"", "a1:9"},
        ErrorCase{vireo_main, "crate = \"vireo /* the runtime\"", main_fn,
                  "Failed to parse value of `crate` as path: \"vireo /* the runtime\"", "a1:9"}));

// The setters and the checks of the whole configuration.
INSTANTIATE_TEST_SUITE_P(
    Configuration, EntryErrorTest,
    ::testing::Values(
        ErrorCase{vireo_main, "flavor = \"Current_Thread\"", main_fn,
                  "No such runtime flavor `Current_Thread`. The runtime flavors are "
                  "`current_thread`, `local`, and `multi_thread`.",
                  "a1:10"},
        ErrorCase{vireo_main, "flavor = \"single_threaded\"", main_fn,
                  "No such runtime flavor `single_threaded`. The runtime flavors are "
                  "`current_thread`, `local`, and `multi_thread`.",
                  "a1:10"},
        ErrorCase{vireo_main, "flavor = \"single_thread\"", main_fn,
                  "The single threaded runtime flavor is called `current_thread`.", "a1:10"},
        ErrorCase{vireo_main, "flavor = \"basic_scheduler\"", main_fn,
                  "The `basic_scheduler` runtime flavor has been renamed to `current_thread`.",
                  "a1:10"},
        ErrorCase{vireo_main, "flavor = \"threaded_scheduler\"", main_fn,
                  "The `threaded_scheduler` runtime flavor has been renamed to `multi_thread`.",
                  "a1:10"},
        ErrorCase{vireo_main, "unhandled_panic = \"Ignore\"", main_fn,
                  "No such unhandled panic behavior `Ignore`. The unhandled panic behaviors are "
                  "`ignore` and `shutdown_runtime`.",
                  "a1:19"},
        ErrorCase{vireo_main, "worker_threads = 2, worker_threads = 2", main_fn,
                  "`worker_threads` set multiple times.", "a1:38"},
        // A repeat is refused before its literal is read.
        ErrorCase{vireo_main, "flavor = \"local\", flavor = 5", main_fn,
                  "`flavor` set multiple times.", "a1:28"},
        ErrorCase{vireo_main, "start_paused = true, START_PAUSED = true", main_fn,
                  "`start_paused` set multiple times.", "a1:37"},
        ErrorCase{vireo_main, "crate = \"a\", crate = \"b\"", main_fn,
                  "`crate` set multiple times.", "a1:22"},
        ErrorCase{vireo_main, "unhandled_panic = \"ignore\", unhandled_panic = \"x\"", main_fn,
                  "`unhandled_panic` set multiple times.", "a1:47"},
        // The setter's zero check comes before the flavour's.
        ErrorCase{vireo_main, "flavor = \"current_thread\", worker_threads = 0", main_fn,
                  "`worker_threads` may not be 0.", "a1:45"},
        ErrorCase{vireo_test, "worker_threads = 2", main_fn,
                  "The `worker_threads` option requires the `multi_thread` runtime flavor. Use "
                  "`#[vireo::test(flavor = \"multi_thread\")]`",
                  "a1:18"},
        ErrorCase{vireo_main, "flavor = \"local\", worker_threads = 2", main_fn,
                  "The `worker_threads` option requires the `multi_thread` runtime flavor. Use "
                  "`#[vireo::main(flavor = \"multi_thread\")]`",
                  "a1:36"},
        ErrorCase{vireo_main_rt, "", main_fn,
                  "The default runtime flavor is `multi_thread`, but the `rt-multi-thread` feature "
                  "is disabled.",
                  "call_site"},
        ErrorCase{vireo_main_rt, "worker_threads = 2", main_fn,
                  "The default runtime flavor is `multi_thread`, but the `rt-multi-thread` feature "
                  "is disabled.",
                  "call_site"},
        ErrorCase{vireo_test_rt, "flavor = \"multi_thread\"", main_fn,
                  "The runtime flavor `multi_thread` requires the `rt-multi-thread` feature.",
                  "call_site"},
        ErrorCase{vireo_main, "start_paused = true", main_fn,
                  "The `start_paused` option requires the `current_thread` runtime flavor. Use "
                  "`#[vireo::main(flavor = \"current_thread\")]`",
                  "a1:16"},
        // The feature check comes first.
        ErrorCase{vireo_main_rt, "start_paused = true", main_fn,
                  "The default runtime flavor is `multi_thread`, but the `rt-multi-thread` feature "
                  "is disabled.",
                  "call_site"},
        ErrorCase{vireo_main,
                  "flavor = \"current_thread\", worker_threads = 2, start_paused = true", main_fn,
                  "The `worker_threads` option requires the `multi_thread` runtime flavor. Use "
                  "`#[vireo::main(flavor = \"multi_thread\")]`",
                  "a1:45"},
        ErrorCase{vireo_test, "flavor = \"multi_thread\", unhandled_panic = \"ignore\"", main_fn,
                  "The `unhandled_panic` option requires the `current_thread` runtime flavor. Use "
                  "`#[vireo::test(flavor = \"current_thread\")]`",
                  "a1:44"}));

// The drivers' own checks and unreadable items.
INSTANTIATE_TEST_SUITE_P(
    Drivers, EntryErrorTest,
    ::testing::Values(
        ErrorCase{vireo_main, "", "async fn main(x: u8) {}",
                  "the main function cannot accept arguments", "1:10", nullptr,
                  main_fallback("fn main (x : u8)")},
        // The main check hides the arguments, which are never read.
        ErrorCase{vireo_main_rt, "flavor", "async fn main(x: u8) {}",
                  "the main function cannot accept arguments", "1:10", nullptr,
                  main_fallback("fn main (x : u8)")},
        ErrorCase{vireo_test, "", "#[test] async fn t() {}",
                  "second test attribute is supplied, consider removing or changing the order of "
                  "your test attributes",
                  "1:1", "1:2", test_fallback("# [test] ", "fn t ()")},
        ErrorCase{
            vireo_test, "flavor", "#[inline] #[::std::prelude::rust_2021::test] async fn t() {}",
            "second test attribute is supplied, consider removing or changing the order of "
            "your test attributes",
            "1:11", "1:12",
            test_fallback("# [inline] # [:: std :: prelude :: rust_2021 :: test] ", "fn t ()")},
        ErrorCase{vireo_test, "", "async fn t() { #![test] }",
                  "second test attribute is supplied, consider removing or changing the order of "
                  "your test attributes",
                  "1:16", "1:18", test_fallback("# [test] ", "fn t ()")},
        ErrorCase{vireo_main, "", "struct S;", "expected `fn`", "1:1", nullptr, "struct S ;"},
        ErrorCase{vireo_test, "flavor", "async fn f();", "expected curly braces", "1:13", nullptr,
                  "async fn f () ;"},
        ErrorCase{vireo_main, "", "async fn f() {} x", "unexpected token", "1:17", nullptr,
                  "async fn f () {} x"},
        ErrorCase{vireo_main, "", "async fn f()", "unexpected end of input, expected curly braces",
                  "call_site", nullptr, "async fn f ()"}));

// Input that comes close to one of the errors above and must still be accepted.
struct Passing {
  VireoAttributeEntry entry;
  const char* args;
  const char* item;
};

class EntryAcceptsTest : public ::testing::TestWithParam<Passing> {};

// Looks for errors only and does not compare the emitted text, so a row proves that the checks let
// its input through and says nothing about the shape of the result.
TEST_P(EntryAcceptsTest, EmitsNoError) {
  standalone::Host host;
  standalone::Expanded out =
      host.expand_attribute(GetParam().entry, GetParam().args, GetParam().item);
  ASSERT_FALSE(out.failed) << out.message;
  testing::TakenApart parts = testing::take_apart(host, out.tokens);
  // The streamed operand runs only when the expectation fails, that is when there is a first error
  // to print; on success errors[0] is not touched.
  EXPECT_TRUE(parts.errors.empty()) << parts.errors[0].message;
}

// `#[vireo::main]` refuses parameters by the function's name: `setup` and the raw `r#main` pass,
// and so does a test with parameters. A second test attribute is known by its path and by having
// no arguments: `#[test]` and `#[::std::prelude::rust_2021::test]` are refused above, but
// `#[r#test]`, `#[::test]`, `#[core::test]`, `#[vireo::test]`, `#[test(x)]` and the path through
// `alloc` pass. A comma after the last option is accepted.
INSTANTIATE_TEST_SUITE_P(
    Checks, EntryAcceptsTest,
    ::testing::Values(Passing{vireo_main, "", "async fn setup(x: u8) {}"},
                      Passing{vireo_main, "", "async fn r#main(x: u8) {}"},
                      Passing{vireo_test, "", "async fn t(x: u8) {}"},
                      Passing{vireo_test, "", "#[r#test] #[::test] #[core::test] async fn t() {}"},
                      Passing{vireo_test, "",
                              "#[vireo::test] #[test(x)] #[test = \"x\"] async fn t() {}"},
                      Passing{vireo_test, "", "#[core::prelude::v1::test(x)] async fn t() {}"},
                      Passing{vireo_test, "", "#[alloc::prelude::v1::test] async fn t() {}"},
                      Passing{vireo_main, "flavor = \"current_thread\",", main_fn},
                      Passing{vireo_main, "", "async fn main() -> Result<(), E> { Ok(()) }"}));

}  // namespace
}  // namespace vireo::entry
