// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/glyphs.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "screen/cp437.hpp"

namespace tarbelo::terminal {
namespace {

// Checks GlyphBytes, which turns a code page 437 code into the bytes the terminal prints. When its
// second argument is true it gives UTF-8 text, and otherwise a single printable ASCII character.
// One test samples known characters. The others sweep whole ranges for rules that hold across the
// table: distinct, non-control UTF-8 for codes 1 to 254; a blank for 0 and 255 in both modes; one
// printable ASCII byte for every code in ASCII mode; and box drawing, found through
// screen::kCp437ToUnicode, reduced to -, | and +.
TEST(GlyphBytes, Utf8ShowsTheCodePageCharacter) {
  struct Case {
    std::uint8_t code;
    std::string_view want;
  };
  const Case cases[] = {
      {0x01, "☺"}, {0x03, "♥"}, {0x07, "•"}, {0x0D, "♪"}, {0x10, "►"}, {0x14, "¶"},
      {0x1B, "←"}, {0x1F, "▼"}, {0x20, " "}, {'A', "A"},  {'~', "~"},  {0x7F, "⌂"},
      {0x80, "Ç"}, {0x82, "é"}, {0x9E, "₧"}, {0xA4, "ñ"}, {0xA8, "¿"}, {0xB0, "░"},
      {0xB2, "▓"}, {0xBA, "║"}, {0xC4, "─"}, {0xC9, "╔"}, {0xDB, "█"}, {0xDF, "▀"},
      {0xE1, "ß"}, {0xE3, "π"}, {0xE6, "µ"}, {0xF8, "°"}, {0xFA, "·"}, {0xFE, "■"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(GlyphBytes(c.code, true), c.want);
  }
}

TEST(GlyphBytes, Utf8GivesEveryShownCodeItsOwnCharacterAndNoControl) {
  std::set<std::string_view> seen;
  // Codes 0 and 255 are left out of the sweep because both show as a blank and would count as
  // repeats.
  for (int code = 1; code < 255; ++code) {
    SCOPED_TRACE(code);
    const std::string_view bytes = GlyphBytes(static_cast<std::uint8_t>(code), true);
    ASSERT_FALSE(bytes.empty());
    // A lead byte below 0x20, or equal to 0x7F, would be a control character that the terminal
    // acts on instead of drawing.
    EXPECT_GE(static_cast<unsigned char>(bytes[0]), 0x20);
    EXPECT_NE(bytes[0], '\x7F');
    EXPECT_TRUE(seen.insert(bytes).second) << "shown like another code";
  }
}

TEST(GlyphBytes, NulAnd255ShowBlank) {
  for (bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8);
    EXPECT_EQ(GlyphBytes(0x00, utf8), " ");
    EXPECT_EQ(GlyphBytes(0xFF, utf8), " ");
  }
}

TEST(GlyphBytes, AsciiStandInsArePrintableAsciiAndAsciiStaysItself) {
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const std::string_view bytes = GlyphBytes(static_cast<std::uint8_t>(code), false);
    ASSERT_EQ(bytes.size(), 1u);
    EXPECT_GE(bytes[0], 0x20);
    EXPECT_LE(bytes[0], 0x7E);
    // Codes 0x20 to 0x7E must map to themselves, so the ASCII table never changes plain text.
    if (code >= 0x20 && code < 0x7F) {
      EXPECT_EQ(bytes[0], code);
    }
  }
}

TEST(GlyphBytes, BoxLinesBecomePlusMinusAndBar) {
  for (int code = 0; code < 256; ++code) {
    const char32_t unicode = screen::kCp437ToUnicode[static_cast<std::size_t>(code)];
    // Only codes whose Unicode glyph lies in the Box Drawing block, U+2500 to U+257F, are checked
    // here.
    if (unicode < 0x2500 || unicode > 0x257F) continue;
    SCOPED_TRACE(code);
    // Single and double horizontals become -, single and double verticals become |, and every
    // corner, tee or cross becomes +. For example, U+2551 gives |.
    const char want = unicode == 0x2500 || unicode == 0x2550   ? '-'
                      : unicode == 0x2502 || unicode == 0x2551 ? '|'
                                                               : '+';
    EXPECT_EQ(GlyphBytes(static_cast<std::uint8_t>(code), false)[0], want);
  }
}

TEST(GlyphBytes, AsciiStandInsForLettersAndSymbols) {
  struct Case {
    const char* label;
    std::uint8_t code;
    char want;
  };
  const Case cases[] = {
      {"e acute", 0x82, 'e'},     {"a acute", 0xA0, 'a'},      {"n tilde", 0xA4, 'n'},
      {"N tilde", 0xA5, 'N'},     {"E acute", 0x90, 'E'},      {"u diaeresis", 0x81, 'u'},
      {"ordinal o", 0xA7, 'o'},   {"inverted ?", 0xA8, '?'},   {"inverted !", 0xAD, '!'},
      {"light shade", 0xB0, '#'}, {"medium shade", 0xB1, '#'}, {"dark shade", 0xB2, '#'},
      {"full block", 0xDB, '#'},  {"lower half", 0xDC, '#'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(GlyphBytes(c.code, false), std::string(1, c.want));
  }
}

}  // namespace
}  // namespace tarbelo::terminal
