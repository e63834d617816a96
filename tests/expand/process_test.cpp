// Another program run with text in and out, through each platform's own
// API: the whole of a large text both ways, the arguments as written, the
// exit status, and a program that is not there.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/expand/process.hpp"

namespace vireo::expand {
namespace {

const std::string child = VIREO_PROCESS_CHILD;

// Far more than a pipe holds, so that it must be read while it is written.
TEST(Process, LargeTextGoesBothWaysWhole) {
  std::string text;
  for (int i = 0; text.size() < (4u << 20); ++i) text += "line " + std::to_string(i) + "\n";
  std::optional<ProcessOutput> done = run_program({child, "0", "echo"}, text);
  ASSERT_TRUE(done.has_value());
  EXPECT_EQ(done->status, 0);
  EXPECT_TRUE(done->out == text) << done->out.size() << " bytes of " << text.size();
}

// Each argument reaches the program as one, whatever its blanks, quotes and
// backslashes (Windows puts them back together from one command line).
TEST(Process, ArgumentsArriveAsWritten) {
  const std::vector<std::string> args = {"plain",   "two words", "",        "say \"hi\"",
                                         "a\\b",    "end\\",     "end\\\\", "\\\"",
                                         "tab\tin", "--edition", "2021"};
  std::vector<std::string> argv = {child, "0", "args"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::optional<ProcessOutput> done = run_program(argv, "");
  ASSERT_TRUE(done.has_value());
  EXPECT_EQ(done->out,
            "[plain]\n[two words]\n[]\n[say \"hi\"]\n[a\\b]\n[end\\]\n[end\\\\]\n[\\\"]\n"
            "[tab\tin]\n[--edition]\n[2021]\n");
}

TEST(Process, ReportsTheExitStatus) {
  for (int status : {1, 3, 101}) {
    std::optional<ProcessOutput> done = run_program({child, std::to_string(status), "args"}, "");
    ASSERT_TRUE(done.has_value());
    EXPECT_EQ(done->status, status);
  }
}

// A program that reads none of its input still ends the run.
TEST(Process, ProgramThatStopsReadingEndsTheRun) {
  std::optional<ProcessOutput> done =
      run_program({child, "0", "deaf", "done"}, std::string(4u << 20, 'x'));
  ASSERT_TRUE(done.has_value());
  EXPECT_EQ(done->status, 0);
  EXPECT_EQ(done->out, "[done]\n");
}

TEST(Process, MissingProgramGivesNothing) {
  EXPECT_FALSE(run_program({"vireo-no-such-program-here"}, "").has_value());
  EXPECT_FALSE(run_program({child + "-missing", "0", "args"}, "").has_value());
  EXPECT_FALSE(run_program({}, "").has_value());
}

}  // namespace
}  // namespace vireo::expand
