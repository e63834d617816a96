// The printed code of vireo-expand: its layout, and that it always lexes
// back to the tokens it was printed from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "host/tokens/tree_walk.hpp"
#include "standalone/standalone_host.hpp"
#include "tools/expand/printer.hpp"
#include "tools/expand/run.hpp"

namespace vireo::expand {
namespace {

using standalone::lex_plain;

// One line per tree, groups flattened with their delimiters; invisible
// groups vanish and a joint punct before a non-punct counts as alone, as
// neither survives any printing.
void flatten(const TokenStream& s, std::vector<std::string>& out) {
  struct Flatten {
    std::vector<std::string>& out;

    WalkStep tree(const TokenTree& t, WalkLevel& level, size_t) {
      if (t.is_group()) {
        if (t.delimiter != Delimiter::None)
          out.push_back("open " + std::to_string(int(t.delimiter)));
        return WalkStep::Into;
      }
      if (t.is_punct()) {
        bool joint =
            t.spacing == Spacing::Joint && level.next != level.end && level.next->is_punct();
        out.push_back(std::string("punct ") + t.ch + (joint ? " joint" : ""));
      } else {
        out.push_back(std::string(t.is_ident() ? "ident " : "literal ") + std::string(t.text));
      }
      return WalkStep::Over;
    }
    void leave(const TokenTree& group, WalkLevel&) {
      if (group.delimiter != Delimiter::None) out.push_back("close");
    }
  } flatten{out};
  walk_trees<std::vector>(s, flatten);
}

std::vector<std::string> shape(const TokenStream& s) {
  std::vector<std::string> out;
  flatten(s, out);
  return out;
}

TEST(Printer, Layout) {
  struct Case {
    const char* input;
    const char* printed;
  };
  const Case cases[] = {
      {.input = "{ panic!(\"fell through checks\") }",
       .printed = "{ panic!(\"fell through checks\") }"},
      {.input = "let body = async {};", .printed = "let body = async {};"},
      {.input = "fn main() { let body = async { work().await; }; #[cfg(all())] #[allow(x)] "
                "{ return vireo::runtime::Builder::new_current_thread().enable_all()"
                ".block_on(body); } #[cfg(not(all()))] { panic!(\"x\") } }",
       .printed = "fn main() {\n"
                  "    let body = async {\n"
                  "        work().await;\n"
                  "    };\n"
                  "    #[cfg(all())]\n"
                  "    #[allow(x)]\n"
                  "    {\n"
                  "        return vireo::runtime::Builder::new_current_thread().enable_all()"
                  ".block_on(body);\n"
                  "    }\n"
                  "    #[cfg(not(all()))]\n"
                  "    { panic!(\"x\") }\n"
                  "}"},
      {.input = "async fn main() {} ::core::compile_error! { \"m\" }",
       .printed = "async fn main() {}\n::core::compile_error! { \"m\" }"},
      {.input = "if a { b; } else { c; }", .printed = "if a {\n    b;\n} else {\n    c;\n}"},
      {.input = "let x: &mut Pin<&mut T> = &mut y?;",
       .printed = "let x: &mut Pin<&mut T> = &mut y?;"},
      {.input = "#![allow(x)] enum Out<_0> { _0(_0), Disabled }",
       .printed = "#![allow(x)]\nenum Out<_0> { _0(_0), Disabled }"},
      // Generic brackets touch their neighbours; comparisons and arrows keep
      // their spaces.
      {.input = "fn f() -> Result<Vec<u8>, E> { if a < b && c > d { x } }",
       .printed = "fn f() -> Result<Vec<u8>, E> {\n    if a < b && c > d { x }\n}"},
      {.input = "impl<T> X for Y<T> { fn g() -> Z<T> { Vec::<T>::new() } }",
       .printed = "impl<T> X for Y<T> {\n    fn g() -> Z<T> { Vec::<T>::new() }\n}"},
      {.input = "a;; b", .printed = "a;;\nb"},
      // Prefix operators and closure bars touch their operand; binary ones
      // keep their spaces.
      {.input = "let x = f(&a, -1, *p, !q, 1..3, 2.max(3)) - b & c;",
       .printed = "let x = f(&a, -1, *p, !q, 1..3, 2.max(3)) - b & c;"},
      {.input = "let f = move |a, b| a | b; g(|x: u8| x || y);",
       .printed = "let f = move |a, b| a | b;\ng(|x: u8| x || y);"},
      {.input = "let y = pending::<()>().await;", .printed = "let y = pending::<()>().await;"},
      // A statement too long for its line breaks its chain, an attribute its
      // list.
      {.input = "{ #[allow(clippy::expect_used, clippy::diverging_sub_expression, "
                "clippy::needless_return, clippy::unwrap_in_result)] { return "
                "vireo::runtime::Builder::new_multi_thread()"
                ".enable_all().build().expect(\"Failed building the Runtime\").block_on(body); } }",
       .printed = "{\n"
                  "    #[allow(\n"
                  "        clippy::expect_used,\n"
                  "        clippy::diverging_sub_expression,\n"
                  "        clippy::needless_return,\n"
                  "        clippy::unwrap_in_result\n"
                  "    )]\n"
                  "    {\n"
                  "        return vireo::runtime::Builder::new_multi_thread()\n"
                  "            .enable_all()\n"
                  "            .build()\n"
                  "            .expect(\"Failed building the Runtime\")\n"
                  "            .block_on(body);\n"
                  "    }\n"
                  "}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(print_code(lex_plain(c.input)), c.printed) << c.input;
  }
}

// A doc attribute from a comment prints as that comment, and the line ends
// after it even inside a group printed on one line; a text that no comment
// can hold stays an attribute.
TEST(Printer, DocAttributesFromCommentsPrintAsComments) {
  struct Case {
    const char* input;
    const char* printed;
  };
  const Case cases[] = {
      {.input = "#[doc = \" Adds.\"] fn f() {}", .printed = "/// Adds.\nfn f() {}"},
      {.input = "#![doc = \" Crate.\"] fn f() {}", .printed = "//! Crate.\nfn f() {}"},
      {.input = "enum E { #[doc = \" A.\"] A, B }", .printed = "enum E { /// A.\nA, B }"},
      {.input = "#[doc = \"\\n a\\n\"] fn f() {}", .printed = "/**\n a\n*/\nfn f() {}"},
      {.input = "#[doc = \"/x\"] fn f() {}", .printed = "#[doc = \"/x\"]\nfn f() {}"},
      {.input = "#[doc = \"a\\n*/\"] fn f() {}", .printed = "#[doc = \"a\\n*/\"]\nfn f() {}"},
      {.input = "#[doc(hidden)] fn f() {}", .printed = "#[doc(hidden)]\nfn f() {}"},
  };
  DocOrigin all_comments = [](const TokenTree&) { return true; };
  for (const Case& c : cases) {
    TokenStream tokens = lex_plain(c.input);
    EXPECT_EQ(print_code(tokens, all_comments), c.printed) << c.input;
  }
  // Written as attributes, they stay attributes.
  EXPECT_EQ(print_code(lex_plain("#[doc = \" Adds.\"] fn f() {}")),
            "#[doc = \" Adds.\"]\nfn f() {}");
}

// Neighbours that must not merge or split when printed: `1.` would be a
// float, `;;` and `..=` joint, `//` a comment, `'a` a lifetime.
TEST(Printer, TrickyNeighboursLexBack) {
  const char* inputs[] = {
      "x.0 .1",       "1 .max(2)",     "a ;; b",
      "&&mut x",      "a: ::b::c",     "'a: loop { break 'a; }",
      "#![x] #[y] z", "r#fn(x)",       "return ::x",
      "- -1",         "a / / b",       "a / * b",
      "x..=y",        "a. .b",         "f()() [0][1]",
      "m!{} ! []",    "b 'x' b\"y\"",  "a = >b",
      "|x| x + 1",    "<T as X>::Y",   "match a { A => { b; } B => c, }",
      "x ? . y",      "f(& &a, - -1)", "a | |b| b",
      "1 ..2",        "1 .e3",         "x = |a| a | | b",
  };
  for (const char* input : inputs) {
    TokenStream tokens = lex_plain(input);
    std::string printed = print_code(tokens);
    EXPECT_EQ(shape(lex_plain(printed)), shape(tokens)) << input << "\nprinted as\n" << printed;
    EXPECT_EQ(shape(lex_plain(print_inline(tokens))), shape(tokens)) << input;
  }
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every expansion of every fixture prints as code that lexes back to it.
TEST(Printer, FixtureExpansionsLexBack) {
  size_t checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VIREO_EXPAND_CASES)) {
    if (entry.path().extension() != ".rs") continue;
    std::string text = read_file(entry.path());
    standalone::Host host;
    TokenStream tokens;
    try {
      tokens = host.stream(text);
    } catch (const std::runtime_error&) {
      continue;  // the bad-input fixtures
    }
    auto bindings = Bindings::make(Runtime::MultiThread, {{"app::entry", "main"}});
    auto lexes_back = [&](const TokenStream& expansion) {
      std::string printed = print_code(expansion);
      EXPECT_EQ(shape(lex_plain(printed)), shape(expansion)) << entry.path() << "\n" << printed;
      ++checked;
      return printed;
    };
    expand_sites(tokens, std::nullopt, host, std::get<Bindings>(bindings), lexes_back);
  }
  EXPECT_GT(checked, 0u);
}

}  // namespace
}  // namespace vireo::expand
