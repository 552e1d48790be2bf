// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/number_text.hpp"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace tarbelo::screen {
namespace {

// HexWord always gives four upper-case hex digits, zero-padded on the left, e.g. 0x00FF gives
// "00FF" and 0xABCD gives "ABCD".
TEST(NumberText, HexWordEdgeValues) {
  struct Case {
    std::uint16_t value;
    std::string_view text;
  };
  constexpr Case kCases[] = {
      {0x0000, "0000"}, {0x0009, "0009"}, {0x000A, "000A"}, {0x000F, "000F"},
      {0x0010, "0010"}, {0x00FF, "00FF"}, {0x0100, "0100"}, {0x0FFF, "0FFF"},
      {0x1000, "1000"}, {0x8000, "8000"}, {0xABCD, "ABCD"}, {0xFFFF, "FFFF"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HexWord(c.value).View(), c.text);
  }
}

// Every address the report can show, against the C library's "%04X".
TEST(NumberText, HexWordMatchesPrintfForEveryValue) {
  // The counter is 32 bits wide so that the loop can end. A 16-bit counter would wrap from 0xFFFF
  // to 0 and never exceed 0xFFFF.
  for (std::uint32_t value = 0; value <= 0xFFFF; ++value) {
    std::array<char, 8> expected{};
    std::snprintf(expected.data(), expected.size(), "%04X", value);
    // ASSERT stops at the first mismatch, so a broken HexWord reports one value, not up to 65 536
    // failures.
    ASSERT_EQ(HexWord(static_cast<std::uint16_t>(value)).View(), std::string_view(expected.data()))
        << "value " << value;
  }
}

// INT_MIN is the one value whose magnitude does not fit in an int, so it checks that the sign and
// digits are produced without negating it.
TEST(NumberText, DecimalEdgeValues) {
  struct Case {
    int value;
    std::string_view text;
  };
  constexpr Case kCases[] = {
      {0, "0"},
      {1, "1"},
      {9, "9"},
      {10, "10"},
      {99, "99"},
      {100, "100"},
      {65535, "65535"},
      {-1, "-1"},
      {-10, "-10"},
      {INT_MAX, "2147483647"},
      {INT_MIN, "-2147483648"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Decimal(c.value).View(), c.text);
  }
}

// The numbers a page can carry (1 to 99) are checked against std::to_string.
TEST(NumberText, DecimalPageNumbers) {
  for (int page = 1; page <= 99; ++page) {
    EXPECT_EQ(Decimal(page).View(), std::to_string(page)) << "page " << page;
  }
}

}  // namespace
}  // namespace tarbelo::screen
