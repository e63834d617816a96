// Diagnostics drawn as rustc draws them. The expected texts are rustc's own
// (1.95) for the same spans, from a proc macro that emits `compile_error!`
// from the first to the last token given.
#include "tools/expand/diagnostic.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vireo::expand {
namespace {

// The range from the first byte of `from` to the last of `to`, both unique
// in `text`.
Range over(const std::string& text, const std::string& from, const std::string& to) {
  size_t begin = text.find(from);
  size_t end = text.find(to, begin) + to.size();
  return Range{static_cast<uint32_t>(begin), static_cast<uint32_t>(end), true};
}

struct SpanCase {
  const char* name;
  const char* text;
  const char* from;
  const char* to;
  const char* rustc;
};

TEST(Diagnostic, UnderlinesTheWholeSpanAsRustcDoes) {
  const SpanCase cases[] = {
      {"one line", "#[vireo::main(flavor = \"x\")]\nasync fn main() {}\n", "\"x\"", "\"x\"",
       "error: msg\n --> f.rs:1:24\n  |\n1 | #[vireo::main(flavor = \"x\")]\n"
       "  |                        ^^^\n\n"},
      {"from a line's start", "#[x]\nfn a() {\n    let x = 1;\n}\n", "fn a", "}",
       "error: msg\n --> f.rs:2:1\n  |\n2 | / fn a() {\n3 | |     let x = 1;\n4 | | }\n"
       "  | |_^\n\n"},
      {"indented", "mod m {\n    pub fn b() { let y = (1,\n        2); }\n}\n", "pub fn", "2); }",
       "error: msg\n --> f.rs:2:5\n  |\n2 | /     pub fn b() { let y = (1,\n"
       "3 | |         2); }\n  | |_____________^\n\n"},
      {"after code on its line",
       "#[x]\nfn a() {\n    let x = 1;\n    let y = 2;\n    let z = 3;\n    let w = 4;\n"
       "    let v = 5;\n}\n",
       "a()", "}",
       "error: msg\n --> f.rs:2:4\n  |\n2 |   fn a() {\n  |  ____^\n3 | |     let x = 1;\n"
       "4 | |     let y = 2;\n5 | |     let z = 3;\n6 | |     let w = 4;\n7 | |     let v = 5;\n"
       "8 | | }\n  | |_^\n\n"},
      {"long: the middle left out",
       "\n\n\n\n\n\n\n\n\n\n\n\nfn c() {\n    1;\n    2;\n    3;\n    4;\n    5;\n    6;\n"
       "    7;\n    8;\n    9;\n    10;\n}\n",
       "fn c", "}",
       "error: msg\n  --> f.rs:13:1\n   |\n13 | / fn c() {\n14 | |     1;\n15 | |     2;\n"
       "16 | |     3;\n...  |\n23 | |     10;\n24 | | }\n   | |_^\n\n"},
      {"a blank line is not what is kept", "fn d() {\n    1;\n    2;\n\n    3;\n    4;\n}\n",
       "fn d", "}",
       "error: msg\n --> f.rs:1:1\n  |\n1 | / fn d() {\n2 | |     1;\n3 | |     2;\n... |\n"
       "6 | |     4;\n7 | | }\n  | |_^\n\n"},
  };
  for (const SpanCase& c : cases) {
    SourceFile file{"f.rs", c.text};
    Diagnostic d{"msg", over(c.text, c.from, c.to), false};
    EXPECT_EQ(render(file, d), c.rustc) << c.name;
  }
}

}  // namespace
}  // namespace vireo::expand
