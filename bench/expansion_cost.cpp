// One expansion, for counting its instructions:
//
//   valgrind --tool=callgrind --toggle-collect=vireo_main
//     build/expansion_cost blocks 250
//
// counts only what the core does inside the entry (toggle the entry that the
// shape calls, below). The shapes:
//
//   test          a small test function                     vireo_test
//   blocks N      a body of N statements `{ x x ... };` of
//                 80 tokens each                            vireo_main
//   block N       a body of one block of the same N * 80
//                 tokens                                    vireo_main
//   options       `main` with the four options, a crate
//                 path among them                           vireo_main
//   enum N        `select!`'s output enum of N branches     vireo_select_priv_declare_output_enum
//   pattern       one `select!` pattern to clean            vireo_select_priv_clean_pattern
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/boundary/abi.h"
#include "standalone/standalone_host.hpp"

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
  } else if (shape == "block") {
    body = block(n * 80);
  } else {
    body = "let x = 1;";
  }
  return "async fn main() { " + body + " }";
}

vireo::standalone::Expanded expand(vireo::standalone::Host& host, std::string_view shape,
                                   size_t n) {
  if (shape == "enum") {
    std::string branches;
    for (size_t i = 0; i < n; ++i) branches += "_ ";
    return host.expand_function(vireo_select_priv_declare_output_enum, "(" + branches + ")");
  }
  if (shape == "pattern") {
    return host.expand_function(vireo_select_priv_clean_pattern,
                                "Some(ref mut x) | Err((a, _, ref b))");
  }
  std::string_view args = shape == "options" ? "flavor = \"multi_thread\", worker_threads = 4, "
                                               "start_paused = false, crate = \"my_rt::inner\""
                                             : "";
  vireo::TokenStream arg_trees = host.stream(args, "a");
  vireo::TokenStream input = host.stream(item(shape, n));
  return host.expand_attribute(shape == "test" ? vireo_test : vireo_main, arg_trees, input);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: expansion_cost test | blocks N | block N | options | enum N | pattern\n");
    return 2;
  }
  size_t n = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 0;
  vireo::standalone::Host host;
  vireo::standalone::Expanded out = expand(host, argv[1], n);
  if (out.failed) {
    std::fprintf(stderr, "failed: %s\n", out.message.c_str());
    return 1;
  }
  std::printf("%zu top-level trees out\n", out.tokens.size());
  return 0;
}
