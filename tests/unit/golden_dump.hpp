// Token dumps too long to read inline, kept as files in tests/unit/dumps/:
// a test compares a stream's dump (Host::dump) with its file. After a
// deliberate change of what the core emits, rewrite the files and review
// the difference:
//
//   VIREO_UPDATE_DUMPS=1 build-test-gcc/unit_tests
//   git diff tests/unit/dumps
//
// or `bash tools/update-dumps.sh`, which builds the tests and does both.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace vireo::testing_support {

inline std::string dump_path(const std::string& name) {
  return std::string(VIREO_DUMPS) + "/" + name + ".dump";
}

// `dump` must equal the file `name`.dump; with VIREO_UPDATE_DUMPS set it
// becomes the file's contents instead.
inline void expect_dump(const std::string& name, const std::string& dump) {
  std::string path = dump_path(name);
  if (std::getenv("VIREO_UPDATE_DUMPS") != nullptr) {
    std::ofstream(path, std::ios::binary) << dump;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "no " << path << ": write it with VIREO_UPDATE_DUMPS=1";
  std::stringstream want;
  want << in.rdbuf();
  EXPECT_EQ(dump, want.str()) << "against " << path;
}

}  // namespace vireo::testing_support
