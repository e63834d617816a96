// One expansion of `#[vireo::main]`, for counting its instructions:
//
//   valgrind --tool=callgrind --toggle-collect=vireo_main
//     build/expansion_cost blocks 250
//
// (with --toggle-collect=vireo_test for `test`) counts only what the core does inside the entry.
// `test` is a small test function; `blocks N` a body of N statements `{ x x ... };` of 80 tokens
// each; `block N` a body of one block of the same N * 80 tokens.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/abi.h"
#include "host/standalone/standalone_host.hpp"

namespace {

std::string block(size_t tokens) {
  std::string out = "{";
  for (size_t i = 2; i < tokens; ++i) out += " x";
  return out + " }";
}

std::string item(std::string_view shape, size_t n) {
  if (shape == "test") return "async fn adds() { let x = 1 + 1; assert_eq!(x, 2); }";
  std::string body;
  if (shape == "blocks") {
    for (size_t i = 0; i < n; ++i) body += block(79) + ";\n";  // 79 + `;`
  } else {
    body = block(n * 80);
  }
  return "async fn main() { " + body + " }";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: expansion_cost test | blocks N | block N\n");
    return 2;
  }
  std::string_view shape = argv[1];
  size_t n = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 0;
  vireo::standalone::Host host;
  vireo::TokenStream args = host.stream("", "a");
  vireo::TokenStream input = host.stream(item(shape, n));
  vireo::standalone::Expanded out = shape == "test"
                                        ? host.expand_attribute(vireo_test, args, input)
                                        : host.expand_attribute(vireo_main, args, input);
  if (out.failed) {
    std::fprintf(stderr, "failed: %s\n", out.message.c_str());
    return 1;
  }
  std::printf("%zu top-level trees out\n", out.tokens.size());
  return 0;
}
