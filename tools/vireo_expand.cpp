// Runs one macro entry on source text through the standalone host and prints
// what it expands to, for trying the macros by hand:
//
//   vireo_expand main --attr 'flavor = "current_thread"' item.rs
//   echo 'a, b' | vireo_expand select_priv_clean_pattern -
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "host/abi.h"
#include "host/standalone/standalone_host.hpp"

namespace {

// Exactly one of the two pointers is set in each table row; run tells the kinds apart by whether
// attribute is null.
struct Entry {
  std::string_view name;
  VireoAttributeEntry attribute;
  VireoFunctionEntry function;
};

constexpr Entry entries[] = {
    {"main", vireo_main, nullptr},
    {"main_rt", vireo_main_rt, nullptr},
    {"test", vireo_test, nullptr},
    {"test_rt", vireo_test_rt, nullptr},
    {"main_fail", vireo_main_fail, nullptr},
    {"test_fail", vireo_test_fail, nullptr},
    {"select_priv_declare_output_enum", nullptr, vireo_select_priv_declare_output_enum},
    {"select_priv_clean_pattern", nullptr, vireo_select_priv_clean_pattern},
};

int usage() {
  std::cerr << "usage: vireo_expand MACRO [--attr ARGS] FILE|-\nmacros:";
  for (const Entry& e : entries) std::cerr << ' ' << e.name;
  std::cerr << '\n';
  // Status 2 covers bad usage, unreadable input and exceptions caught in main; a failed expansion
  // returns 1 from run.
  return 2;
}

// Reads the whole input, from standard input when the path is a dash. On a file that cannot be
// opened it returns false and leaves text untouched.
bool read_input(const std::string& path, std::string& text) {
  std::ostringstream buffer;
  if (path == "-") {
    buffer << std::cin.rdbuf();
  } else {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    buffer << file.rdbuf();
  }
  text = buffer.str();
  return true;
}

// Only attribute entries receive args; for a function entry they are ignored without an error.
// Failure messages go to standard error, so standard output carries nothing but the expansion.
int run(const Entry& entry, const std::string& args, const std::string& input) {
  vireo::standalone::Host host;
  vireo::standalone::Expanded out = entry.attribute != nullptr
                                        ? host.expand_attribute(entry.attribute, args, input)
                                        : host.expand_function(entry.function, input);
  if (out.failed) {
    std::cerr << "expansion failed: " << out.message << '\n';
    return 1;
  }
  std::cout << vireo::standalone::to_text(out.tokens) << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The shortest valid call has three arguments: program, macro and input. This also makes reading
  // argv[2] below valid.
  if (argc < 3) return usage();
  std::string_view name = argv[1];
  std::string args;
  int next = 2;
  if (std::string_view(argv[next]) == "--attr") {
    // With --attr the count must reach five: program, macro, the flag, its value and the input.
    if (argc < 5) return usage();
    args = argv[next + 1];
    next += 2;
  }
  // Exactly one argument, the input, must remain. With --attr, next is 4 and argc must be 5;
  // without it, 2 and 3.
  if (next + 1 != argc) return usage();
  for (const Entry& entry : entries) {
    // The name is matched before any input is read, so an unknown macro falls out of the loop to
    // the usage text without waiting on standard input.
    if (entry.name != name) continue;
    std::string input;
    if (!read_input(argv[next], input)) {
      std::cerr << "cannot read " << argv[next] << '\n';
      return 2;
    }
    try {
      return run(entry, args, input);
    } catch (const std::exception& e) {
      std::cerr << "cannot lex the input: " << e.what() << '\n';
      return 2;
    }
  }
  return usage();
}
