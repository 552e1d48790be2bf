// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes each code page 437 code is sent to the terminal as.

#include <array>
#include <cstdint>
#include <string_view>

namespace tarbelo::terminal {

// The bytes that show `code`: its UTF-8 form, or for a locale without UTF-8 a plain ASCII
// stand-in. 0 and 255 show as a space; the result is never a control byte.
std::string_view GlyphBytes(std::uint8_t code, bool utf8);

// One code's bytes padded to four, so a copier can always move four and then keep `size`.
struct GlyphCode {
  std::array<char, 4> bytes{};
  std::uint8_t size = 0;
};
using GlyphTable = std::array<GlyphCode, 256>;

// The bytes of every code at once, for loops that look one up per cell.
const GlyphTable& GlyphCodes(bool utf8);

}  // namespace tarbelo::terminal
