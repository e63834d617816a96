// Hostile sizes in every place a reader looks: 100,000-deep nesting of
// groups, of invisible groups and of group-less chains (`&&&&x`, `Vec<Vec<`),
// a 10 MB body and a 1 MB string. Each must end in output or in one clear
// error, never in a stack overflow, and in time and memory in proportion.
#include <gtest/gtest.h>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "entry_expansion.hpp"
#include "host/base/arena.hpp"
#include "host/boundary/abi.h"
#include "standalone/standalone_host.hpp"
#include "standalone/tree_host.hpp"

namespace vireo {
namespace {

constexpr size_t deep = 100000;
constexpr const char* too_deep = "this is nested too deeply for vireo_macros to read";

std::string repeat(std::string_view s, size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

// `open` n times, `core`, `close` n times.
std::string wrap(std::string_view open, std::string_view core, std::string_view close,
                 size_t n = deep) {
  return repeat(open, n) + std::string(core) + repeat(close, n);
}

struct Case {
  const char* name;
  std::string args;
  std::string item;
};

// main(args, item): every position of the attribute's input that a reader
// enters, nested 100,000 deep.
std::vector<Case> attribute_cases() {
  const std::string fn = "async fn main() {}";
  return {
      {"argument list group", wrap("(", "x", ")"), fn},
      {"argument value", "worker_threads = " + wrap("(", "1", ")"), fn},
      {"argument value prefix chain", "worker_threads = " + repeat("- ", deep) + "1", fn},
      {"argument list meta", "flavor" + wrap("(", "x", ")"), fn},
      {"attribute meta", "", "#[a" + wrap("(", "x", ")") + "] " + fn},
      {"attribute value", "", "#[doc = " + wrap("[", "1", "]") + "] " + fn},
      {"inner attribute", "", "async fn main() { #![a = " + wrap("(", "1", ")") + "] }"},
      {"parameter pattern", "", "async fn main(" + wrap("(", "x", ",)") + ": u8) {}"},
      {"parameter reference pattern", "", "async fn main(" + repeat("&", deep) + "x: u8) {}"},
      {"parameter type", "", "async fn main(x: " + wrap("(", "u8", ",)") + ") {}"},
      {"parameter reference type", "", "async fn main(x: " + repeat("&", deep) + "u8) {}"},
      {"return type generics", "", "async fn main() -> " + wrap("Vec<", "u8", ">") + " {}"},
      {"return type slice", "", "async fn main() -> " + wrap("[", "u8", "]") + " {}"},
      {"generic bound", "", "async fn main<T: " + wrap("A<", "u8", ">") + ">() {}"},
      {"where clause", "", "async fn main() where T: " + wrap("(", "u8", ")") + " {}"},
      {"body", "", "async fn main() { " + wrap("{", "x", "}") + " }"},
      {"body statement", "", "async fn main() { let v = " + wrap("(", "x", ")") + "; v }"},
      {"item soup", "", wrap("[", "x", "]")},
  };
}

// Whatever the depth, the answer is a function with at most one error, and
// an error about depth points into the input, not at the call site.
TEST(Limits, DeepNestingInEveryAttributePositionEndsCleanly) {
  for (const Case& c : attribute_cases()) {
    ScratchArena arena;  // one case's answers at a time
    standalone::Host host;
    for (VireoAttributeEntry entry : {vireo_main, vireo_test}) {
      standalone::Expanded out = host.expand_attribute(entry, c.args, c.item);
      ASSERT_FALSE(out.failed) << c.name << ": " << out.message;
      auto parts = entry::testing::take_apart(host, out.tokens);
      ASSERT_LE(parts.errors.size(), 1u) << c.name;
      if (!parts.errors.empty() && parts.errors[0].message.find(too_deep) == 0) {
        EXPECT_NE(parts.errors[0].start, "call_site") << c.name;
      }
    }
  }
}

TEST(Limits, DeepNestingInSelectInputsEndsCleanly) {
  struct FnCase {
    const char* name;
    VireoFunctionEntry entry;
    std::string input;
  };
  const std::vector<FnCase> cases = {
      {"enum input", vireo_select_priv_declare_output_enum, wrap("(", "x", ")")},
      {"tuple pattern", vireo_select_priv_clean_pattern, wrap("(", "ref x", ",)")},
      {"paren pattern", vireo_select_priv_clean_pattern, wrap("(", "ref x", ")")},
      {"slice pattern", vireo_select_priv_clean_pattern, wrap("[", "ref x", "]")},
      {"tuple-struct pattern", vireo_select_priv_clean_pattern, wrap("Some(", "ref x", ")")},
      {"struct pattern", vireo_select_priv_clean_pattern, wrap("P { a: ", "ref x", " }")},
      {"binding pattern", vireo_select_priv_clean_pattern, repeat("x @ ", deep) + "ref x"},
      {"reference pattern", vireo_select_priv_clean_pattern, repeat("&", deep) + "ref x"},
      {"box pattern", vireo_select_priv_clean_pattern, repeat("box ", deep) + "ref x"},
      {"nested or-pattern", vireo_select_priv_clean_pattern, wrap("Some(a | ", "ref x", ")")},
  };
  for (const FnCase& c : cases) {
    ScratchArena arena;  // one case's answers at a time
    standalone::Host host;
    standalone::Expanded out = host.expand_function(c.entry, c.input);
    if (c.entry == vireo_select_priv_clean_pattern) {
      // Too deep to read is "not one pattern": the input comes back as is.
      ASSERT_FALSE(out.failed) << c.name << ": " << out.message;
      EXPECT_EQ(standalone::to_text(out.tokens), standalone::to_text(host.stream(c.input)))
          << c.name;
    } else {
      EXPECT_FALSE(out.failed) << c.name << ": " << out.message;
    }
  }
}

// Invisible groups, which only macro output makes, nested 100,000 deep
// around a literal, a pattern and a statement.
TEST(Limits, DeepInvisibleGroupsEndCleanly) {
  auto invisible = [](TokenTree core) {
    TokenStream s;
    s.push(std::move(core));
    for (size_t i = 0; i < deep; ++i) {
      TokenStream outer;
      outer.push(TokenTree::group(Delimiter::None, std::move(s), Span{1}));
      s = std::move(outer);
    }
    return s;
  };
  TokenStream args = standalone::lex_plain("worker_threads = ");
  args.append(invisible(TokenTree::literal("4", Span{2})));
  TokenStream item = standalone::lex_plain("async fn main() {}");
  standalone::TreeHost host;
  auto out = host.expand_attribute(vireo_main, args, item);
  EXPECT_FALSE(out.failed) << out.message;

  TokenStream body = standalone::lex_plain("async fn main()");
  body.push(TokenTree::group(Delimiter::Brace,
                             invisible(TokenTree::punct(';', Spacing::Alone, Span{3})), Span{4}));
  EXPECT_FALSE(host.expand_attribute(vireo_test, TokenStream{}, body).failed);

  // Where the readers look through groups: around the visibility, an
  // attribute's meta item, a type, a bound and the body itself.
  auto joined = [](std::initializer_list<TokenStream> parts) {
    TokenStream s;
    for (const TokenStream& p : parts) s.append(p);
    return s;
  };
  TokenStream fn_main = standalone::lex_plain("async fn main() {}");
  TokenStream x_colon = standalone::lex_plain("x:");
  TokenStream items[] = {
      joined({invisible(TokenTree::ident("pub", Span{6})), fn_main}),
      joined({standalone::lex_plain("#"),
              TokenStream({TokenTree::group(
                  Delimiter::Bracket, invisible(TokenTree::ident("inline", Span{7})), Span{8})}),
              fn_main}),
      joined({standalone::lex_plain("async fn f"),
              TokenStream({TokenTree::group(
                  Delimiter::Parenthesis,
                  joined({x_colon, invisible(TokenTree::ident("u8", Span{9}))}), Span{10})}),
              standalone::lex_plain("{}")}),
      joined({standalone::lex_plain("async fn f<T:"),
              invisible(TokenTree::ident("Clone", Span{11})), standalone::lex_plain(">() {}")}),
      joined({standalone::lex_plain("async fn main()"),
              invisible(TokenTree::group(Delimiter::Brace, TokenStream(), Span{12}))}),
  };
  for (const TokenStream& deep_item : items) {
    auto read = host.expand_attribute(vireo_test, TokenStream{}, deep_item);
    EXPECT_FALSE(read.failed) << read.message;
  }

  TokenStream pattern = invisible(TokenTree::ident("x", Span{5}));
  auto cleaned = host.expand_function(vireo_select_priv_clean_pattern, pattern);
  EXPECT_FALSE(cleaned.failed);
  EXPECT_EQ(standalone::to_text(cleaned.tokens), "x");
}

// The most memory the process has held at once, in KB.
long peak_rss_kb() {
#if defined(_WIN32)
  PROCESS_MEMORY_COUNTERS counters{};
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<long>(counters.PeakWorkingSetSize / 1024);
#else
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
#if defined(__APPLE__)
  return u.ru_maxrss / 1024;  // bytes there, KB elsewhere
#else
  return u.ru_maxrss;
#endif
#endif
}

// 10 MB of statements in one body: the body is cut at its semicolons in one
// pass, so time and memory grow with the input and nothing else.
TEST(Limits, TenMegabyteBody) {
  const size_t statements = 10'000'000 / 6;
  std::string item = "async fn main() { " + repeat("a(b); ", statements) + "}";
  long before = peak_rss_kb();
  auto start = std::chrono::steady_clock::now();
  standalone::Host host;
  standalone::Expanded out = host.expand_attribute(vireo_main, "", item);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_FALSE(out.failed) << out.message;
  EXPECT_TRUE(entry::testing::take_apart(host, out.tokens).errors.empty());
  long grown_mb = (peak_rss_kb() - before) / 1024;
  RecordProperty("seconds", std::to_string(seconds));
  RecordProperty("peak_rss_growth_mb", std::to_string(grown_mb));
  // Host and core together hold a few trees per input byte at most.
  EXPECT_LT(grown_mb, 4096) << "a 10 MB body took " << grown_mb << " MB";
}

// A 1 MB `crate = "…"` value: one huge identifier, a path of 200,000
// segments, and a text that is no path. Each is refused at the literal with
// one error that quotes the value's first 200 characters, and the function
// is still emitted.
TEST(Limits, MegabyteCrateString) {
  struct StringCase {
    const char* name;
    std::string value;
    std::string quoted;
  };
  const std::vector<StringCase> cases = {
      {"identifier", std::string(1 << 20, 'a'), std::string(200, 'a')},
      {"long path", repeat("::ab", 200000), repeat("::ab", 50)},
      {"not a path", repeat("a b ", 1 << 18), repeat("a b ", 50)},
  };
  for (const StringCase& c : cases) {
    ScratchArena arena;  // one case's answers at a time
    standalone::Host host;
    standalone::Expanded out =
        host.expand_attribute(vireo_main, "crate = \"" + c.value + "\"", "async fn main() {}");
    ASSERT_FALSE(out.failed) << c.name << ": " << out.message;
    entry::testing::TakenApart parts = entry::testing::take_apart(host, out.tokens);
    ASSERT_EQ(parts.errors.size(), 1u) << c.name;
    EXPECT_EQ(parts.errors[0].message,
              "Failed to parse value of `crate` as path: \"" + c.quoted + "\xE2\x80\xA6\"")
        << c.name;
    EXPECT_EQ(parts.errors[0].start, "a1:9") << c.name;
    EXPECT_EQ(parts.errors[0].end, "a1:9") << c.name;
    EXPECT_EQ(standalone::to_text(parts.function).substr(0, 12), "fn main () {") << c.name;
  }
}

// The bound of a crate path is 4096 bytes of the string's value: at the
// bound the path is read and emitted, one byte over it is refused.
TEST(Limits, CratePathAtItsBound) {
  const std::string longest = "a" + repeat("::a", 1365);  // 4096 bytes
  ASSERT_EQ(longest.size(), 4096u);
  struct BoundCase {
    std::string value;
    size_t errors;
    const char* runtime;  // how the runtime block starts
  };
  const std::vector<BoundCase> cases = {
      {longest, 0, "return a :: a :: a"},
      {longest + "b", 1, "return vireo :: runtime"},
      {longest + "::b", 1, "return vireo :: runtime"},
  };
  for (const BoundCase& c : cases) {
    standalone::Host host;
    standalone::Expanded out =
        host.expand_attribute(vireo_main, "crate = \"" + c.value + "\"", "async fn main() {}");
    ASSERT_FALSE(out.failed) << out.message;
    entry::testing::TakenApart parts = entry::testing::take_apart(host, out.tokens);
    EXPECT_EQ(parts.errors.size(), c.errors) << c.value.size() << " bytes";
    std::string runtime = entry::testing::runtime_text(parts.function);
    EXPECT_EQ(runtime.rfind(c.runtime, 0), 0u)
        << c.value.size() << " bytes: " << runtime.substr(0, 80);
  }
}

}  // namespace
}  // namespace vireo
