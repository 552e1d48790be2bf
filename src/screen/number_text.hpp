// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers written as text in place, without the C library's formatting and without allocation:
// the address of an error report and an article's page number.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarbelo::screen {

// The characters of one number, held by value; View() is valid while this object lives.
template <std::size_t Capacity>
struct NumberText {
  std::array<char, Capacity> chars{};
  std::size_t size = 0;

  constexpr std::string_view View() const { return {chars.data(), size}; }
};

// Four upper-case hexadecimal digits, leading zeros kept, as in "0C3F".
constexpr NumberText<4> HexWord(std::uint16_t value) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  NumberText<4> text;
  for (std::size_t i = 4; i-- > 0; value = static_cast<std::uint16_t>(value >> 4)) {
    text.chars[i] = kDigits[value & 0xFu];
  }
  text.size = 4;
  return text;
}

// The decimal digits of `value`, with a minus sign when it is negative.
constexpr NumberText<11> Decimal(int value) {
  // Work on the magnitude as unsigned, which also holds the lowest int.
  auto magnitude = static_cast<std::uint32_t>(value);
  if (value < 0) magnitude = 0u - magnitude;
  std::array<char, 10> reversed{};
  std::size_t count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  NumberText<11> text;
  if (value < 0) text.chars[text.size++] = '-';
  while (count > 0) text.chars[text.size++] = reversed[--count];
  return text;
}

}  // namespace tarbelo::screen
