// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the words against the places they take on the screen: how many lines each
// page holds, where the quotes fall, how full the lines are, how divided words continue, the
// editorial's signature and the acknowledgements' widths.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "content/texts/texts.hpp"

namespace tarbelo::content::texts {
namespace {

// Screen row of each page's first body line, turning a line index into the row numbers kQuoteRows
// uses.
constexpr std::size_t kFirstRow = 9;
// Number of blanks before the editorial's signature; kSignatureMaxLength is the most characters it
// may take after them.
constexpr std::size_t kSignatureIndent = 45;
constexpr std::size_t kSignatureMaxLength = 19;

struct Chapter {
  int number;
  std::span<const PageText> pages;
  // Expected line count of each page in order; only final pages fall short, chapter 2 ending with
  // 3 lines and chapter 4 with 9.
  std::vector<std::size_t> lines_per_page;
};

const std::vector<Chapter>& Chapters() {
  static const std::vector<Chapter> chapters{
      {1, kEditorial, {11, 11, 11, 11, 11, 11, 11}},
      {2, kDerechosYHumanos, {11, 11, 11, 11, 11, 11, 11, 3}},
      {3, kEncuentroEnMexico, {11, 11, 11, 11}},
      {4, kNuncaMas, {11, 11, 9}},
  };
  return chapters;
}

// The only rows that carry double quotes, and how many each carries.
struct QuoteRow {
  int chapter;
  std::size_t page;  // from 1
  std::size_t row;   // screen row, the page's first line on row 9
  std::size_t quotes;
};

// Any row absent from this table must carry no quotes, since ExpectedQuotes returns 0 for it.
constexpr QuoteRow kQuoteRows[] = {
    {1, 1, 18, 3}, {1, 1, 19, 1}, {1, 2, 9, 2},

    {2, 1, 11, 1}, {2, 1, 12, 1}, {2, 3, 13, 1}, {2, 3, 14, 1}, {2, 4, 9, 2},  {2, 4, 16, 1},
    {2, 4, 17, 1}, {2, 4, 18, 4}, {2, 5, 12, 1}, {2, 5, 13, 4}, {2, 5, 14, 1}, {2, 6, 14, 1},
    {2, 6, 15, 2}, {2, 6, 16, 1}, {2, 6, 18, 2}, {2, 6, 19, 2}, {2, 7, 14, 1},

    {3, 1, 13, 2},

    {4, 1, 9, 1},  {4, 1, 11, 1}, {4, 2, 11, 2},
};

std::size_t ExpectedQuotes(int chapter, std::size_t page, std::size_t row) {
  for (const auto& quote_row : kQuoteRows) {
    if (quote_row.chapter == chapter && quote_row.page == page && quote_row.row == row) {
      return quote_row.quotes;
    }
  }
  return 0;
}

// index counts lines from 0 and page from 1, so only the last line of the editorial's last page is
// the signature; any other chapter gives false at once.
bool IsSignature(int chapter, std::size_t page, std::size_t index) {
  const auto& editorial = Chapters().front();
  return chapter == editorial.number && page == editorial.pages.size() &&
         index + 1 == editorial.pages.back().size();
}

bool IsLowercaseLetter(char byte) {
  const auto code = static_cast<unsigned char>(byte);
  if (code >= 'a' && code <= 'z') return true;
  // á é í ó ú ñ in code page 437
  constexpr unsigned char kAccented[] = {0xA0, 0x82, 0xA1, 0xA2, 0xA3, 0xA4};
  return std::find(std::begin(kAccented), std::end(kAccented), code) != std::end(kAccented);
}

bool IsLetter(char byte) {
  const auto code = static_cast<unsigned char>(byte);
  return IsLowercaseLetter(byte) || (code >= 'A' && code <= 'Z') || code == 0xA5;  // Ñ
}

TEST(TextGeometry, EachPageHoldsItsNumberOfLines) {
  for (const auto& chapter : Chapters()) {
    ASSERT_EQ(chapter.pages.size(), chapter.lines_per_page.size()) << "chapter " << chapter.number;
    for (std::size_t p = 0; p < chapter.pages.size(); ++p) {
      EXPECT_EQ(chapter.pages[p].size(), chapter.lines_per_page[p])
          << "chapter " << chapter.number << " page " << p + 1;
    }
  }
}

TEST(TextGeometry, QuotesStandOnlyOnTheirRowsInTheirNumbers) {
  for (const auto& chapter : Chapters()) {
    for (std::size_t p = 0; p < chapter.pages.size(); ++p) {
      for (std::size_t i = 0; i < chapter.pages[p].size(); ++i) {
        const auto& line = chapter.pages[p][i];
        const std::size_t row = kFirstRow + i;
        EXPECT_EQ(line.QuoteCount(), ExpectedQuotes(chapter.number, p + 1, row))
            << "chapter " << chapter.number << " page " << p + 1 << " row " << row;
        // Quotes are known only through QuoteCount, so a literal quote in stored text fails even
        // on a row listed above.
        EXPECT_EQ(line.StoredText().find('"'), std::string_view::npos)
            << "chapter " << chapter.number << " page " << p + 1 << " row " << row;
      }
    }
  }
}

TEST(TextGeometry, LinesAreLeftAlignedWithoutStrayBlanks) {
  for (const auto& chapter : Chapters()) {
    for (std::size_t p = 0; p < chapter.pages.size(); ++p) {
      for (std::size_t i = 0; i < chapter.pages[p].size(); ++i) {
        const auto& line = chapter.pages[p][i];
        const std::string shown = line.Shown();
        SCOPED_TRACE("chapter " + std::to_string(chapter.number) + " page " +
                     std::to_string(p + 1) + " row " + std::to_string(kFirstRow + i) + ": " +
                     shown);
        EXPECT_LE(line.Columns(), kBodyColumns);
        ASSERT_FALSE(shown.empty());
        EXPECT_NE(shown.back(), ' ');
        // Only the signature may begin with blanks, up to kSignatureIndent; from that column every
        // line must start with text and hold no double blank.
        const std::size_t start = IsSignature(chapter.number, p + 1, i) ? kSignatureIndent : 0;
        EXPECT_NE(shown[start], ' ');
        EXPECT_EQ(shown.find("  ", start), std::string::npos);
      }
    }
  }
}

TEST(TextGeometry, FourLinesInFiveFillTheMeasure) {
  for (const auto& chapter : Chapters()) {
    std::size_t lines = 0;
    std::size_t full = 0;
    for (std::size_t p = 0; p < chapter.pages.size(); ++p) {
      for (std::size_t i = 0; i < chapter.pages[p].size(); ++i) {
        if (IsSignature(chapter.number, p + 1, i)) continue;
        const std::size_t columns = chapter.pages[p][i].Columns();
        ++lines;
        if (columns >= 60 && columns <= kBodyColumns) ++full;
      }
    }
    // At least three lines in four, signature excluded, must take from 60 to kBodyColumns columns:
    // with 70 lines, 52 full gives 208 < 210 and fails, while 53 passes.
    EXPECT_GE(full * 4, lines * 3) << "chapter " << chapter.number << ": " << full << " of "
                                   << lines << " lines take 60 to 64 columns";
  }
}

TEST(TextGeometry, DividedWordsGoOnInLowercase) {
  for (const auto& chapter : Chapters()) {
    std::vector<std::string> lines;
    // Lines are gathered across pages, so a word divided on a page's last line must go on at the
    // next page's first.
    for (const auto& page : chapter.pages) {
      for (const auto& line : page) lines.push_back(line.Shown());
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      // A dash counts as a division only right after a letter, so a dash after a blank or
      // punctuation is left alone; the next line must then start with a lowercase letter, accented
      // ones included.
      const bool divided =
          line.size() >= 2 && line.back() == '-' && IsLetter(line[line.size() - 2]);
      if (!divided) continue;
      SCOPED_TRACE("chapter " + std::to_string(chapter.number) + ": " + line);
      ASSERT_LT(i + 1, lines.size()) << "the chapter ends on a divided word";
      ASSERT_FALSE(lines[i + 1].empty());
      EXPECT_TRUE(IsLowercaseLetter(lines[i + 1].front())) << "next line: " << lines[i + 1];
    }
  }
}

TEST(TextGeometry, EditorialEndsWithTheSignatureOnTheLastRow) {
  const PageText last_page = kEditorial.back();
  ASSERT_EQ(last_page.size(), 11u);
  const std::string signature = last_page.back().Shown();
  // The line must be longer than its indent, so at least one character follows the blanks.
  ASSERT_GT(signature.size(), kSignatureIndent);
  EXPECT_EQ(signature.substr(0, kSignatureIndent), std::string(kSignatureIndent, ' '));
  EXPECT_NE(signature[kSignatureIndent], ' ');
  EXPECT_LE(signature.size() - kSignatureIndent, kSignatureMaxLength);
  EXPECT_EQ(last_page.back().QuoteCount(), 0u);
}

TEST(TextGeometry, ThanksFitTheirColumnAndTheLongestFillsIt) {
  std::size_t widest = 0;
  for (const auto& line : kThanks) {
    const std::string shown = line.Shown();
    SCOPED_TRACE(shown);
    EXPECT_LE(line.Columns(), kThanksColumns);
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.front(), ' ');
    EXPECT_NE(shown.back(), ' ');
    EXPECT_EQ(line.StoredText().find('"'), std::string_view::npos);
    widest = std::max(widest, line.Columns());
  }
  // The longest thanks line must fill kThanksColumns exactly, so the column is as wide as its
  // widest line and no wider.
  EXPECT_EQ(widest, kThanksColumns);
}

}  // namespace
}  // namespace tarbelo::content::texts
