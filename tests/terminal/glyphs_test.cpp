#include "terminal/glyphs.hpp"

#include <gtest/gtest.h>

#include <string>

#include "screen/cp437.hpp"

namespace tarbelo::terminal {
namespace {

TEST(GlyphBytes, Utf8ReadsBackAsTheSameCode) {
  for (int code = 1; code < 255; ++code) {
    SCOPED_TRACE(code);
    const std::string_view bytes = GlyphBytes(static_cast<std::uint8_t>(code), true);
    char want[4];
    const std::size_t size = screen::EncodeUtf8(screen::kCp437ToUnicode[static_cast<std::size_t>(code)], want);
    EXPECT_EQ(bytes, std::string_view(want, size));
    EXPECT_GE(static_cast<unsigned char>(bytes[0]), 0x20);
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
    if (code >= 0x20 && code < 0x7F) {
      EXPECT_EQ(bytes[0], code);
    }
  }
}

TEST(GlyphBytes, BoxLinesBecomePlusMinusAndBar) {
  for (std::size_t code = 0; code < 256; ++code) {
    const char32_t unicode = screen::kCp437ToUnicode[code];
    if (unicode < 0x2500 || unicode > 0x257F) continue;
    SCOPED_TRACE(code);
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
