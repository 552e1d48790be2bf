// SPDX-License-Identifier: GPL-3.0-or-later
// The reading text of each screen against what the screen draws: every page reads as its rows
// with the divided words joined, and the marks of the text (paragraph ends, divisions) sit where
// the words say they should.

#include "content/reading_text.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "content/catalogue.hpp"
#include "content/cp437_text.hpp"
#include "content/issue.hpp"
#include "engine/engine.hpp"
#include "support/scripted_console.hpp"

namespace tarbelo::content {

// A block of the reading text, as the page decodes it.
struct ReadingBlock {
  // Defaults to a paragraph so that a block can be filled field by field.
  BlockKind kind = BlockKind::Paragraph;
  std::string text;
  friend bool operator==(const ReadingBlock&, const ReadingBlock&) = default;
};
using ReadingText = std::vector<ReadingBlock>;

// Blocks as the failures show them.
void PrintTo(const ReadingBlock& block, std::ostream* out) {
  *out << static_cast<char>(block.kind) << " \"" << block.text << "\"";
}

namespace {

using engine::EntryPoint;

// The screen's reading text, a block a line, each led by its kind.
ReadingText Blocks(EntryPoint screen) {
  // Each line is one block: its first character the kind, the rest the text.
  const std::string encoded = ReadingTextOf(screen);
  EXPECT_TRUE(encoded.empty() || encoded.back() == '\n') << "screen " << screen;
  ReadingText blocks;
  for (std::size_t start = 0; start < encoded.size();) {
    const std::size_t end = encoded.find('\n', start);
    const std::string line = encoded.substr(start, end - start);
    EXPECT_GE(line.size(), 2u) << "screen " << screen << ": an empty block";
    // An empty line takes '?' as its kind, so the kind check below fails on it instead of reading
    // a character that is not there.
    const auto kind = static_cast<BlockKind>(line.empty() ? '?' : line[0]);
    EXPECT_TRUE(kind == BlockKind::Heading || kind == BlockKind::Paragraph ||
                kind == BlockKind::Item)
        << "screen " << screen << ": " << line;
    blocks.push_back({kind, line.empty() ? line : line.substr(1)});
    // A last line with no newline still makes a block, and the loop then stops.
    start = end == std::string::npos ? encoded.size() : end + 1;
  }
  return blocks;
}

// The issue is built once for the whole test program and shared by every test.
const engine::Script& Issue() {
  static const engine::Script script = BuildIssue();
  return script;
}

// Each call draws on a fresh console, services and engine, so no screen drawn before can leave
// anything on the grid.
screen::CellGrid Drawn(EntryPoint screen_index) {
  testing::ScriptedConsole console;
  screen::ScreenServices services(console);
  engine::Engine engine(Issue(), services);
  engine.Draw(screen_index);
  return services.Screen().Cells();
}

// A row of blanks alone becomes empty: the first erase removes everything, and the second then
// erases from 0.
std::string Trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Columns `first`-`last` of a drawn row, trimmed, in UTF-8.
std::string DrawnText(const screen::CellGrid& cells, int row, int first, int last) {
  // Glyphs are code page 437 bytes and are turned into UTF-8 only after the whole run is gathered.
  std::string cp437;
  for (int column = first; column <= last; ++column) {
    cp437 += static_cast<char>(cells.At(row, column).glyph);
  }
  return Trimmed(Utf8(cp437));
}

// The body spans columns 9-72, 64 columns, the width of the full line checked in the last test;
// the chapter's heading sits on row 7.
constexpr int kChapterRow = 7;
constexpr int kFirstBodyRow = 9;
constexpr int kFirstBodyColumn = 9;
constexpr int kLastBodyColumn = 72;

// The body rows of a page as drawn, trimmed, UTF-8.
std::vector<std::string> DrawnBody(int chapter, int page) {
  // Reads only as many rows as the page stores lines, so blank rows below the text are never
  // compared.
  const auto cells = Drawn(PageScreen(chapter, page));
  const auto lines =
      static_cast<int>(ChapterAt(chapter).pages[static_cast<std::size_t>(page - 1)].size());
  std::vector<std::string> rows;
  for (int row = kFirstBodyRow; row < kFirstBodyRow + lines; ++row) {
    rows.push_back(DrawnText(cells, row, kFirstBodyColumn, kLastBodyColumn));
  }
  return rows;
}

// A row without a blank is a single word and comes back whole.
std::string FirstWord(const std::string& row) {
  return row.substr(0, row.find(' '));
}

// Every block from `from` on must be a paragraph; joined with single blanks, the paragraph breaks
// vanish, so this checks only the words and the next test counts the blocks.
std::string Joined(const ReadingText& text, std::size_t from) {
  std::string joined;
  for (std::size_t i = from; i < text.size(); ++i) {
    EXPECT_EQ(text[i].kind, BlockKind::Paragraph) << text[i].text;
    if (!joined.empty()) joined += ' ';
    joined += text[i].text;
  }
  return joined;
}

std::string PageName(int chapter, int page) {
  return "chapter " + std::to_string(chapter) + " page " + std::to_string(page);
}

TEST(ReadingText, EveryPageReadsAsItsRowsWithTheDivisionsJoined) {
  for (const PageLayout& layout : PageLayouts()) {
    const int chapter = layout.chapter;
    const int page = layout.page;
    SCOPED_TRACE(PageName(chapter, page));
    const Chapter& at = ChapterAt(chapter);
    const PageText lines = at.pages[static_cast<std::size_t>(page - 1)];
    const int pages = static_cast<int>(at.pages.size());
    const std::vector<std::string> rows = DrawnBody(chapter, page);

    // The rows joined: a divided word loses its hyphen and goes on without a blank.
    std::string expected;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      std::string row = rows[i];
      // When the page before ended on a divided word, its end already carried this word's tail:
      // "cir-" there and "culen las" here drop "culen" from this row.
      if (i == 0 && page > 1 && at.pages[static_cast<std::size_t>(page - 2)].back().Divided()) {
        row = Trimmed(row.substr(FirstWord(row).size()));  // the page before gave it whole
      }
      // No blank at the start, before an empty row, or after a divided line, whose word goes on
      // straight.
      if (!expected.empty() && !row.empty() && !(i > 0 && lines[i - 1].Divided())) {
        expected += ' ';
      }
      expected += row;
      // The drawn row of a divided line ends in the hyphen, which the joined text drops.
      if (lines[i].Divided()) {
        ASSERT_EQ(expected.back(), '-');
        expected.pop_back();
      }
    }
    // A page ending on a divided word finishes it with the next page's first word; the last page
    // of a chapter never does, as the next test asserts.
    if (lines.back().Divided() && page < pages)
      expected += FirstWord(DrawnBody(chapter, page + 1)[0]);

    const ReadingText text = Blocks(PageScreen(chapter, page));
    ASSERT_GE(text.size(), 3u);
    const auto cells = Drawn(PageScreen(chapter, page));
    // The heading is compared with columns 9-65 of the chapter row, and block 1 is the page number
    // line, "página 2 de 5".
    EXPECT_EQ(text[0], (ReadingBlock{BlockKind::Heading, DrawnText(cells, kChapterRow, 9, 65)}));
    EXPECT_EQ(text[1], (ReadingBlock{BlockKind::Paragraph, "página " + std::to_string(page) +
                                                               " de " + std::to_string(pages)}));
    EXPECT_EQ(Joined(text, 2), expected);
  }
}

// Only marks before the last line count: each opens a new paragraph, so 3 such marks mean 4
// paragraph blocks after the heading and the page line.
TEST(ReadingText, ParagraphsEndWhereTheLinesAreMarked) {
  for (const PageLayout& layout : PageLayouts()) {
    const PageText lines =
        ChapterAt(layout.chapter).pages[static_cast<std::size_t>(layout.page - 1)];
    std::size_t closed = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
      closed += lines[i].ClosesParagraph() ? 1u : 0u;
    // Each mark but one on the last line starts a new paragraph on the same page.
    EXPECT_EQ(Blocks(PageScreen(layout.chapter, layout.page)).size() - 2, closed + 1)
        << PageName(layout.chapter, layout.page);
  }
}

// Accented lowercase letters are two UTF-8 bytes, so they are matched as prefixes, not by the
// first byte alone.
bool IsLowercaseLetter(std::string_view utf8) {
  if (utf8.empty()) return false;
  if (utf8[0] >= 'a' && utf8[0] <= 'z') return true;
  for (const std::string_view letter : {"á", "é", "í", "ó", "ú", "ñ", "ü"}) {
    if (utf8.starts_with(letter)) return true;
  }
  return false;
}

// Besides ASCII letters, only the accented lowercase letters and Ñ count.
bool EndsWithLetter(std::string_view utf8) {
  if (utf8.empty()) return false;
  const char last = utf8.back();
  if ((last >= 'a' && last <= 'z') || (last >= 'A' && last <= 'Z')) return true;
  for (const std::string_view letter : {"á", "é", "í", "ó", "ú", "ñ", "ü", "Ñ"}) {
    if (utf8.ends_with(letter)) return true;
  }
  return false;
}

// Ends a sentence: . ! ? with perhaps a closing quote after it.
bool EndsSentence(std::string_view text) {
  // One closing quote is looked past, so `fin."` ends a sentence.
  if (text.ends_with('"')) text.remove_suffix(1);
  return text.ends_with('.') || text.ends_with('!') || text.ends_with('?');
}

// Hyphens at a line end that belong to the words and divide none; there are none.
const std::vector<std::string> kRealHyphensAtLineEnds{};

// A chapter's pages are laid end to end, so a word divided on a page's last line is checked
// against the next page's first row.
TEST(ReadingText, MarksSitWhereTheWordsSayTheyShould) {
  std::vector<std::string> unmarked_hyphens;
  for (int chapter = 1; chapter <= kChapterCount; ++chapter) {
    // The chapter's lines in order, as drawn, with their marks.
    std::vector<std::string> rows;
    std::vector<const BodyLine*> lines;
    const Chapter& at = ChapterAt(chapter);
    for (int page = 1; page <= static_cast<int>(at.pages.size()); ++page) {
      for (const std::string& row : DrawnBody(chapter, page)) rows.push_back(row);
      for (const BodyLine& line : at.pages[static_cast<std::size_t>(page - 1)]) {
        lines.push_back(&line);
      }
    }
    ASSERT_EQ(rows.size(), lines.size());
    EXPECT_TRUE(lines.back()->ClosesParagraph()) << "chapter " << chapter << " ends a paragraph";
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::string& row = rows[i];
      const bool last = i + 1 == rows.size();
      SCOPED_TRACE("chapter " + std::to_string(chapter) + ": " + row);
      if (lines[i]->Divided()) {
        ASSERT_TRUE(row.ends_with('-'));
        EXPECT_TRUE(EndsWithLetter(std::string_view(row).substr(0, row.size() - 1)));
        ASSERT_FALSE(last) << "a chapter ends on a divided word";
        // The piece after the division must start with a lowercase letter, so a line that merely
        // ends in a hyphen before a new sentence would fail here.
        EXPECT_TRUE(IsLowercaseLetter(rows[i + 1])) << "next line: " << rows[i + 1];
      } else if (row.ends_with('-')) {
        unmarked_hyphens.push_back(row);
      }
      if (lines[i]->ClosesParagraph()) {
        // The editorial's signature closes the chapter without a full stop.
        EXPECT_TRUE(EndsSentence(row) || last);
      }
    }
  }
  // Any row ending in a hyphen without a division mark lands in the list, and the failure then
  // names each such row.
  EXPECT_EQ(unmarked_hyphens, kRealHyphensAtLineEnds);
}

// The title screen's blocks are fixed text; the menu's and the acknowledgements' are read off the
// drawn grid.
TEST(ReadingText, TitleMenuAndAcknowledgementsReadAsTheyAreDrawn) {
  EXPECT_EQ(Blocks(kTitleScreen),
            (ReadingText{{BlockKind::Heading, "Tarbelo Orbenatila"},
                         {BlockKind::Paragraph, "Nº 1"},
                         {BlockKind::Paragraph, "Revista Electrónica Anarquista"}}));

  const auto menu = Drawn(kMainMenu);
  ReadingText expected{
      {BlockKind::Paragraph, DrawnText(menu, 4, 21, 72) + " " + DrawnText(menu, 5, 21, 72)}};
  // Options sit on every second row, 10 to 18, five in all, and the item keeps what follows the ")
  // " after the option's key.
  for (int row = 10; row <= 18; row += 2) {
    const std::string option = DrawnText(menu, row, 14, 72);
    expected.push_back({BlockKind::Item, option.substr(option.find(") ") + 2)});
  }
  EXPECT_EQ(Blocks(kMainMenu), expected);

  const auto thanks = Drawn(kThanksScreen);
  expected = {{BlockKind::Heading, "Agradecimientos"}};
  for (int row = 10; row <= 18; ++row) {
    expected.push_back({BlockKind::Paragraph, DrawnText(thanks, row, 22, 59)});
  }
  EXPECT_EQ(Blocks(kThanksScreen), expected);
  // The drawn heading carries " :", which the reading heading leaves out.
  EXPECT_EQ(DrawnText(thanks, 8, 22, 59), "Agradecimientos :");
}

// -1 and kScreenCount lie just outside 0 to kScreenCount - 1, the range the reading text covers.
TEST(ReadingText, NoPlaceOutsideTheIssue) {
  EXPECT_TRUE(Blocks(-1).empty());
  EXPECT_TRUE(Blocks(kScreenCount).empty());
}

TEST(TextLineMarks, ParagraphEndAndDivisionTakeTheLineEnd) {
  // A trailing newline marks the paragraph's end and takes no column: the 30 columns count "é" as
  // one.
  constexpr BodyLine kClosing = "y los periódicos clandestinos.\n";
  static_assert(kClosing.ClosesParagraph() && !kClosing.Divided());
  static_assert(kClosing.Columns() == 30 && kClosing.StoredText().ends_with('.'));
  // A soft hyphen marks a division and is stored and drawn as '-', one column: 17 letters and
  // blanks then the hyphen make 18.
  constexpr BodyLine kDividing = "que las ideas cir\u00AD";
  static_assert(kDividing.Divided() && !kDividing.ClosesParagraph());
  static_assert(kDividing.Columns() == 18 && kDividing.StoredText().ends_with("cir-"));
  // A plain hyphen after a blank is text, neither a division nor a paragraph end.
  constexpr BodyLine kHyphen = "un real -";
  static_assert(!kHyphen.Divided() && !kHyphen.ClosesParagraph());
  constexpr BodyLine kFull = "0123456789012345678901234567890123456789012345678901234567890123";
  static_assert(kFull.Columns() == kBodyColumns);
  // All checks here are static_asserts, so the test has nothing to assert at run time.
  SUCCEED();
}

}  // namespace
}  // namespace tarbelo::content
