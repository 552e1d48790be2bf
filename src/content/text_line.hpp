// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A line of the text, written in source as readable UTF-8 and turned into code page 437
// while the program is compiled. A character outside the magazine's set, or a line wider than
// its place on the screen, stops the build with an error that names the fault.
//
// Double quotes are not stored: the line keeps its text without them and the positions where
// they stand, so that a page prints each quote from the script's quote character.
//
// Two marks at the end of a line say what the rows alone do not, for the reading text:
//   "...la revista.\n"   the line closes a paragraph (the "\n" takes no column);
//   "...cir\u00AD"        a word divided at the line end: the soft hyphen is shown as "-" and
//                        the word goes on at the start of the next line.
// A plain "-" at a line end is a real hyphen. Either mark anywhere else stops the build.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tarbelo::content {

// Not constexpr on purpose: reaching one of these during compilation is the error message.
void CharacterOutsideTheMagazineSet();
void LineWiderThanItsPlace();
void TooManyQuotesOnOneLine();
void MarkNotAtTheLineEnd();

namespace detail {

// The characters above 127 that the issue may use, with their code page 437 codes.
struct AccentedLetter {
  char32_t unicode;
  std::uint8_t cp437;
};
inline constexpr std::array<AccentedLetter, 10> kAccentedLetters{{
    {U'\u00E1', 0xA0},  // á
    {U'\u00E9', 0x82},  // é
    {U'\u00ED', 0xA1},  // í
    {U'\u00F3', 0xA2},  // ó
    {U'\u00FA', 0xA3},  // ú
    {U'\u00F1', 0xA4},  // ñ
    {U'\u00D1', 0xA5},  // Ñ
    {U'\u00BA', 0xA7},  // º
    {U'\u00BF', 0xA8},  // ¿
    {U'\u00A1', 0xAD},  // ¡
}};

// Decodes the two-byte UTF-8 sequences of the letters above; anything else is refused.
consteval std::uint8_t Cp437FromUtf8(unsigned char lead, unsigned char follow) {
  if ((lead & 0xE0) != 0xC0 || (follow & 0xC0) != 0x80) CharacterOutsideTheMagazineSet();
  const char32_t code = (char32_t(lead & 0x1F) << 6) | char32_t(follow & 0x3F);
  for (const auto& letter : kAccentedLetters) {
    if (letter.unicode == code) return letter.cp437;
  }
  CharacterOutsideTheMagazineSet();
  return 0;
}

}  // namespace detail

inline constexpr std::size_t kMaxQuotesPerLine = 4;

// The soft hyphen, U+00AD, in UTF-8.
inline constexpr unsigned char kSoftHyphenLead = 0xC2;
inline constexpr unsigned char kSoftHyphenFollow = 0xAD;

template <std::size_t MaxColumns>
class TextLine {
 public:
  // NOLINTNEXTLINE(google-explicit-constructor): lines are written as plain literals.
  consteval TextLine(const char* utf8) {
    for (std::size_t i = 0; utf8[i] != '\0'; ++i) {
      const auto byte = static_cast<unsigned char>(utf8[i]);
      if (byte == '\n') {
        if (utf8[i + 1] != '\0') MarkNotAtTheLineEnd();
        closes_paragraph_ = true;
        continue;
      }
      if (byte == kSoftHyphenLead && static_cast<unsigned char>(utf8[i + 1]) == kSoftHyphenFollow) {
        if (utf8[i + 2] != '\0') MarkNotAtTheLineEnd();
        if (length_ == MaxColumns) LineWiderThanItsPlace();
        bytes_[length_++] = '-';
        ++columns_;
        divided_ = true;
        if (columns_ > MaxColumns) LineWiderThanItsPlace();
        break;
      }
      if (byte == '"') {
        if (quote_count_ == kMaxQuotesPerLine) TooManyQuotesOnOneLine();
        quote_at_[quote_count_++] = static_cast<std::uint8_t>(length_);
        ++columns_;
      } else {
        std::uint8_t code = byte;
        if (byte >= 0x80) {
          code = detail::Cp437FromUtf8(byte, static_cast<unsigned char>(utf8[i + 1]));
          ++i;
        } else if (byte < 0x20 || byte > 0x7E) {
          CharacterOutsideTheMagazineSet();
        }
        if (length_ == MaxColumns) LineWiderThanItsPlace();
        bytes_[length_++] = static_cast<char>(code);
        ++columns_;
      }
      if (columns_ > MaxColumns) LineWiderThanItsPlace();
    }
  }

  // Columns the line takes on the screen, its quotes included.
  constexpr std::size_t Columns() const { return columns_; }
  constexpr std::size_t QuoteCount() const { return quote_count_; }
  // The marks: the line closes a paragraph; its last word goes on on the next line.
  constexpr bool ClosesParagraph() const { return closes_paragraph_; }
  constexpr bool Divided() const { return divided_; }

  // The stored text, code page 437, without its quotes.
  constexpr std::string_view StoredText() const { return {bytes_.data(), length_}; }

  // The text between the quotes: QuoteCount() + 1 pieces, any of them possibly empty.
  constexpr std::string_view Piece(std::size_t index) const {
    const std::size_t begin = index == 0 ? 0 : quote_at_[index - 1];
    const std::size_t end = index == quote_count_ ? length_ : quote_at_[index];
    return StoredText().substr(begin, end - begin);
  }

  // The line as the reader sees it, code page 437, quotes in place.
  std::string Shown() const {
    std::string shown;
    for (std::size_t i = 0; i <= quote_count_; ++i) {
      if (i > 0) shown += '"';
      shown += Piece(i);
    }
    return shown;
  }

 private:
  std::array<char, MaxColumns> bytes_{};
  std::array<std::uint8_t, kMaxQuotesPerLine> quote_at_{};
  std::size_t length_ = 0;
  std::size_t columns_ = 0;
  std::size_t quote_count_ = 0;
  bool closes_paragraph_ = false;
  bool divided_ = false;
};

inline constexpr std::size_t kBodyColumns = 64;
inline constexpr std::size_t kThanksColumns = 37;

using BodyLine = TextLine<kBodyColumns>;
using ThanksLine = TextLine<kThanksColumns>;
using PageText = std::span<const BodyLine>;

}  // namespace tarbelo::content
