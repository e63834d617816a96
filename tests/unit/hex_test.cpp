// The one hex-digit helper: digits read in either case, and written in
// lower case with the widths the escapes need.
#include "host/base/hex.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vireo {
namespace {

TEST(Hex, ReadsADigitOfEitherCase) {
  struct Case {
    char c;
    int value;
  };
  // Around each range, and the bytes that the case bit maps onto letters.
  for (Case k : {Case{'0', 0}, Case{'9', 9}, Case{'a', 10}, Case{'f', 15}, Case{'A', 10},
                 Case{'F', 15}, Case{'/', -1}, Case{':', -1}, Case{'`', -1}, Case{'g', -1},
                 Case{'@', -1}, Case{'G', -1}, Case{'_', -1}, Case{'\0', -1}, Case{'\xc1', -1}}) {
    EXPECT_EQ(hex_digit_value(k.c), k.value) << static_cast<int>(k.c);
  }
}

TEST(Hex, WritesLowerCaseWithoutLeadingZeros) {
  struct Case {
    uint32_t value;
    unsigned width;
    const char* text;
  };
  for (Case k : {Case{0, 1, "0"}, Case{0x85, 1, "85"}, Case{0x10ffff, 1, "10ffff"},
                 Case{0xffffffff, 1, "ffffffff"}, Case{0x5, 2, "05"}, Case{0xab, 2, "ab"},
                 Case{0x1f600, 2, "1f600"}, Case{0x1, 12, "00000001"}}) {
    String out = "x";
    append_hex(out, k.value, k.width);
    EXPECT_EQ(out, std::string("x") + k.text) << k.value;
  }
}

}  // namespace
}  // namespace vireo
