// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/cp437_text.hpp"

#include <array>

#include "content/content_mistake.hpp"
#include "screen/cp437.hpp"

namespace tarbelo::content {

std::string Cp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the sequence length, and the mask keeps only its payload bits. For é,
    // bytes C3 A9: the length is 2, C3 & 1F is 3, and (3 << 6) | 29 gives E9.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A sequence cut off by the end of the text stops the build rather than reading past it.
    if (i + length > utf8.size()) ContentMistake("truncated UTF-8");
    char32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
      code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    const auto glyph = screen::Cp437FromUnicode(code);
    // A character with no code page 437 glyph stops the build through ContentMistake.
    if (!glyph) ContentMistake("no code page 437 glyph");
    out += static_cast<char>(*glyph);
    i += length;
  }
  return out;
}

std::string Utf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (const char code : cp437) {
    std::array<char, 4> bytes{};
    // EncodeUtf8 writes into the four-byte buffer and reports how many bytes it used, and only
    // those are appended.
    const std::size_t length =
        screen::EncodeUtf8(screen::kCp437ToUnicode[static_cast<unsigned char>(code)], bytes.data());
    out.append(bytes.data(), length);
  }
  return out;
}

std::string Repeat(std::string_view utf8_character, int count) {
  const std::string one = Cp437(utf8_character);
  std::string out;
  for (int i = 0; i < count; ++i) out += one;
  return out;
}

}  // namespace tarbelo::content
