// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PC character set, code page 437, and its Unicode equivalents.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tarbelo::screen {

// The glyph each of the 256 codes shows, as a Unicode character (0 and 255 as a blank).
extern const std::array<char32_t, 256> kCp437ToUnicode;

// The code that shows `unicode`, or nothing when code page 437 has no such glyph.
// ASCII maps to itself, controls included.
std::optional<std::uint8_t> Cp437FromUnicode(char32_t unicode);

// Writes `unicode` as UTF-8 into `out` (room for 4 bytes); returns the byte count.
std::size_t EncodeUtf8(char32_t unicode, char* out);

}  // namespace tarbelo::screen
