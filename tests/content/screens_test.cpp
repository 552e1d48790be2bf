// SPDX-License-Identifier: GPL-3.0-or-later
// What each screen shows when it is finished, cell by cell, against the layout the magazine
// was designed with; and the order of the steps that draw a page.

#include <gtest/gtest.h>

#include <string>

#include "content/catalogue.hpp"
#include "content/cp437_text.hpp"
#include "content/issue.hpp"
#include "engine/engine.hpp"
#include "support/scripted_console.hpp"

namespace tarbelo::content {
namespace {

using engine::EntryPoint;
using testing::RowUtf8;
using testing::Utf8;

// Builds the issue's script on the first call only and hands every later caller that same
// instance, so all tests read and draw from one script.
const engine::Script& Issue() {
  static const engine::Script script = BuildIssue();
  return script;
}

// The screen's cells once drawn, entered after the title as in a real run.
screen::CellGrid Drawn(EntryPoint screen_index) {
  // Each call gets its own console, services and engine, so nothing drawn for one grid reaches
  // another.
  testing::ScriptedConsole console;
  screen::ScreenServices services(console);
  engine::Engine engine(Issue(), services);
  // The screen under test starts from whatever the title's drawing leaves in the services and
  // engine; the title itself is never drawn twice.
  if (screen_index != kTitleScreen) engine.Draw(kTitleScreen);
  engine.Draw(screen_index);
  // The grid is returned by value, so the cells outlive the console and services that end with
  // this call.
  return services.Screen().Cells();
}

std::string Blank(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}
std::string Times(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}
// Counts characters by skipping UTF-8 continuation bytes (top two bits 10): "Nº 1" is 5 bytes but
// 4 characters, so Pad(Blank(38) + "Nº 1", 80) appends 38 blanks, where a byte count would give
// 37.
std::string Pad(std::string utf8_text, int columns) {  // pads by characters, not bytes
  int length = 0;
  for (const char c : utf8_text) length += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return utf8_text + Blank(columns - length);
}
// A 65-column inner field between two bars, 67 columns in all; behind Blank(6) the bars fall on
// screen columns 7 and 73 and the inner text starts at column 8, matching the L3,7 and L9,73
// locates in the step tests.
std::string FramedUtf8(std::string_view inner) {
  return "║" + Pad(std::string(inner), 65) + "║";
}

// Every visible cell is red on black; cells the run never wrote keep the clear's blank.
void ExpectRedOnBlack(const screen::CellGrid& cells, int first_row, int last_row) {
  // Only cells with a visible glyph are checked, so blanks may carry any attribute, as the title's
  // row 25 does.
  for (int row = first_row; row <= last_row; ++row) {
    for (int column = 1; column <= screen::kColumns; ++column) {
      const auto cell = cells.At(row, column);
      if (cell.glyph != ' ') {
        ASSERT_EQ(cell.attribute, 0x04) << "row " << row << " column " << column;
      }
    }
  }
}

TEST(TitleScreen, FinalPictureRestsOneRowHigher) {
  const auto cells = Drawn(kTitleScreen);
  const char* const tarbelo[] = {
      "▓▓▓▓▓ ▓▓▓▓▓ ▓▓▓▓▓ ▓▓▓▓  ▓▓▓▓▓ ▓     ▓▓▓▓▓", "  ▓   ▓   ▓ ▓   ▓ ▓   ▓ ▓     ▓     ▓   ▓",
      "  ▓   ▓   ▓ ▓▓▓▓▓ ▓▓▓▓  ▓▓▓   ▓     ▓   ▓", "  ▓   ▓▓▓▓▓ ▓  ▓  ▓   ▓ ▓     ▓     ▓   ▓",
      "  ▓   ▓   ▓ ▓   ▓ ▓▓▓▓  ▓▓▓▓▓ ▓▓▓▓▓ ▓▓▓▓▓"};
  const char* const orbenatila[] = {"▓▓▓▓▓ ▓▓▓▓▓ ▓▓▓▓  ▓▓▓▓▓ ▓   ▓ ▓▓▓▓▓ ▓▓▓▓▓ ▓ ▓     ▓▓▓▓▓",
                                    "▓   ▓ ▓   ▓ ▓   ▓ ▓     ▓▓  ▓ ▓   ▓   ▓   ▓ ▓     ▓   ▓",
                                    "▓   ▓ ▓▓▓▓▓ ▓▓▓▓  ▓▓▓   ▓ ▓ ▓ ▓   ▓   ▓   ▓ ▓     ▓   ▓",
                                    "▓   ▓ ▓  ▓  ▓   ▓ ▓     ▓  ▓▓ ▓▓▓▓▓   ▓   ▓ ▓     ▓▓▓▓▓",
                                    "▓▓▓▓▓ ▓   ▓ ▓▓▓▓  ▓▓▓▓▓ ▓   ▓ ▓   ▓   ▓   ▓ ▓▓▓▓▓ ▓   ▓"};
  // The two words sit on rows 5–9 and 11–15, each starting at column 12 after 11 blanks; row 10
  // between them must stay blank.
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(RowUtf8(cells, 5 + i), Pad(Blank(11) + tarbelo[i], 80));
    EXPECT_EQ(RowUtf8(cells, 11 + i), Pad(Blank(11) + orbenatila[i], 80));
  }
  EXPECT_EQ(RowUtf8(cells, 18), Pad(Blank(38) + "Nº 1", 80));
  EXPECT_EQ(RowUtf8(cells, 23), Pad(Blank(25) + "Revista Electrónica Anarquista", 80));
  // Together with rows 5–9, 11–15, 18 and 23 these cover all 25 rows, so nothing may be drawn
  // outside the expected lines.
  for (int row : {1, 2, 3, 4, 10, 16, 17, 19, 20, 21, 22, 24, 25}) {
    EXPECT_EQ(RowUtf8(cells, row), Blank(80)) << "row " << row;
  }
  EXPECT_EQ(cells.At(24, 1).attribute, 0x04);  // blanked by the scroll
  EXPECT_EQ(cells.At(25, 1).attribute, 0x07);  // the first clear's blank
  ExpectRedOnBlack(cells, 1, 25);
}

std::string HeaderRowUtf8(int row) {
  // Rows 3–5 are the header box's top and its two text rows; any other row, in practice 6, gets
  // the divider joining the header to the frame below. Its widths, 12 + 1 + 52, equal the frame's
  // 65 inner columns, so the corners line up with FramedUtf8's bars.
  switch (row) {
    case 3:
      return "╔" + Times("═", 12) + "╦" + Times("═", 52) + "╗";
    case 4:
      return "║   Tarbelo  ║ Libertad sin socialismo es privilegio, injusticia; ║";
    case 5:
      return "║ Orbenatila ║ Socialismo sin libertad es esclavitud y brutalidad.║";
    default:
      return "╠" + Times("═", 12) + "╩" + Times("═", 52) + "╣";
  }
}

TEST(MainMenu, RowsAndOptions) {
  const auto cells = Drawn(kMainMenu);
  for (int row = 3; row <= 6; ++row) {
    EXPECT_EQ(RowUtf8(cells, row), Pad(Blank(6) + HeaderRowUtf8(row), 80)) << row;
  }
  // Rows holding option text; every other row from 7 to 21 is still framed, with an empty inner
  // field.
  const std::pair<int, std::string> lines[] = {
      {8, Blank(4) + "Opciones:"},
      {10, Blank(6) + "(F1) Editorial"},
      {12, Blank(6) + "(F2) Derechos y humanos"},
      {14, Blank(6) + "(F3) Encuentro Anarquista en México"},
      {16, Blank(6) + "(F4) Nunca más"},
      {18, Blank(6) + "(F10) Salir de Tarbelo Orbenatila"},
  };
  // Each framed row takes its text from lines when a row matches and is otherwise empty, so a
  // missing or misplaced option shows up as a row mismatch.
  for (int row = 7; row <= 21; ++row) {
    std::string inner;
    for (const auto& [line_row, text] : lines) {
      if (line_row == row) inner = text;
    }
    EXPECT_EQ(RowUtf8(cells, row), Pad(Blank(6) + FramedUtf8(inner), 80)) << row;
  }
  EXPECT_EQ(RowUtf8(cells, 22), Pad(Blank(6) + "╚" + Times("═", 65) + "╝", 80));
  for (int row : {1, 2, 23, 24, 25}) EXPECT_EQ(RowUtf8(cells, row), Blank(80)) << row;
  ExpectRedOnBlack(cells, 1, 25);
}

// One page's expectations: screen is its script index, hint and hint_column are the row-21 key
// hint and the screen column where it starts, and text_rows is how many body lines the page has.
struct PageCase {
  int chapter, page;
  EntryPoint screen;  // its place in the script
  std::string_view hint;
  int hint_column;
  std::vector<engine::Binding> bindings;  // slots 1-3 as offered, in order (screen 1: the menu)
  std::string_view next;                  // the screen that follows it, which Escape opens
  int text_rows;
};

constexpr std::string_view kFirst = "F1-Seguir F2-Menú principal";
constexpr std::string_view kMiddle = "F1-Seguir F2-Página anterior F3-Menú principal";
constexpr std::string_view kLast = "F2-Página anterior F3-Menú principal";
constexpr std::string_view kLast4 = "F2-Página anterior F3-Menú pricipal";

// Every page of the issue as the magazine has it.
const std::vector<PageCase>& PageCases() {
  // Pages take consecutive script indices 2 to 23; a chapter's last page has no slot 1, and its
  // next screen is the following chapter's first page or, after chapter 4, the thanks screen.
  static const std::vector<PageCase> cases = {
      {1, 1, 2, kFirst, 26, {{1, 3}, {2, 1}}, "Chapter 1, page 2", 11},
      {1, 2, 3, kMiddle, 18, {{1, 4}, {2, 2}, {3, 1}}, "Chapter 1, page 3", 11},
      {1, 3, 4, kMiddle, 18, {{1, 5}, {2, 3}, {3, 1}}, "Chapter 1, page 4", 11},
      {1, 4, 5, kMiddle, 18, {{1, 6}, {2, 4}, {3, 1}}, "Chapter 1, page 5", 11},
      {1, 5, 6, kMiddle, 18, {{1, 7}, {2, 5}, {3, 1}}, "Chapter 1, page 6", 11},
      {1, 6, 7, kMiddle, 18, {{1, 8}, {2, 6}, {3, 1}}, "Chapter 1, page 7", 11},
      {1, 7, 8, kLast, 24, {{2, 7}, {3, 1}}, "Chapter 2, page 1", 11},
      {2, 1, 9, kFirst, 27, {{1, 10}, {2, 1}}, "Chapter 2, page 2", 11},
      {2, 2, 10, kMiddle, 17, {{1, 11}, {2, 9}, {3, 1}}, "Chapter 2, page 3", 11},
      {2, 3, 11, kMiddle, 17, {{1, 12}, {2, 10}, {3, 1}}, "Chapter 2, page 4", 11},
      {2, 4, 12, kMiddle, 17, {{1, 13}, {2, 11}, {3, 1}}, "Chapter 2, page 5", 11},
      {2, 5, 13, kMiddle, 17, {{1, 14}, {2, 12}, {3, 1}}, "Chapter 2, page 6", 11},
      {2, 6, 14, kMiddle, 17, {{1, 15}, {2, 13}, {3, 1}}, "Chapter 2, page 7", 11},
      {2, 7, 15, kMiddle, 17, {{1, 16}, {2, 14}, {3, 1}}, "Chapter 2, page 8", 11},
      {2, 8, 16, kLast, 22, {{2, 15}, {3, 1}}, "Chapter 3, page 1", 3},
      {3, 1, 17, kFirst, 26, {{1, 18}, {2, 1}}, "Chapter 3, page 2", 11},
      {3, 2, 18, kMiddle, 17, {{1, 19}, {2, 17}, {3, 1}}, "Chapter 3, page 3", 11},
      {3, 3, 19, kMiddle, 17, {{1, 20}, {2, 18}, {3, 1}}, "Chapter 3, page 4", 11},
      {3, 4, 20, kLast, 23, {{2, 19}, {3, 1}}, "Chapter 4, page 1", 11},
      {4, 1, 21, kFirst, 26, {{1, 22}, {2, 1}}, "Chapter 4, page 2", 11},
      {4, 2, 22, kMiddle, 20, {{1, 23}, {2, 21}, {3, 1}}, "Chapter 4, page 3", 11},
      {4, 3, 23, kLast4, 23, {{2, 22}, {3, 1}}, "ThanksScreen", 9},
  };
  return cases;
}

const char* const kChapterTitles[] = {
    "Capítulo Nº1 : Editorial",
    "Capítulo Nº2: Derechos y humanos (Desalambrar Nº3)",
    "Capítulo Nº3: Encuentro en México (Desalambrar Nº3)",
    "Capítulo Nº4 : Nunca más (El Libertario Nº34)",
};

TEST(ArticlePage, EveryPageFrameChapterLineBodyAndHint) {
  for (const PageCase& c : PageCases()) {
    SCOPED_TRACE(::testing::Message() << "chapter " << c.chapter << ", page " << c.page);
    const auto cells = Drawn(PageScreen(c.chapter, c.page));
    for (int row = 3; row <= 6; ++row) {
      EXPECT_EQ(RowUtf8(cells, row), Pad(Blank(6) + HeaderRowUtf8(row), 80)) << row;
    }
    // The title is padded to 59 columns so the page number in parentheses starts at inner column
    // 60, screen column 67; chapter 1 page 3 gives " Capítulo Nº1 : Editorial", blanks, then
    // "(3)".
    const std::string chapter_line = Pad(std::string(" ") + kChapterTitles[c.chapter - 1], 59) +
                                     "(" + std::to_string(c.page) + ")";
    EXPECT_EQ(RowUtf8(cells, 7), Pad(Blank(6) + FramedUtf8(chapter_line), 80));
    EXPECT_EQ(RowUtf8(cells, 8), Pad(Blank(6) + FramedUtf8(""), 80));
    // The body is taken from the catalogue, not restated, so this test checks where it lands; the
    // size check pins each page's line count.
    const PageText text = ChapterAt(c.chapter).pages[static_cast<std::size_t>(c.page - 1)];
    ASSERT_EQ(static_cast<int>(text.size()), c.text_rows);
    // Rows 9 to 19 are always framed; rows past text_rows stay blank, so chapter 2 page 8, with 3
    // lines, leaves rows 12–19 empty. Each line follows one blank, so text starts at screen column
    // 9.
    for (int i = 0; i < 11; ++i) {
      const std::string line =
          i < c.text_rows ? Utf8(text[static_cast<std::size_t>(i)].Shown()) : "";
      EXPECT_EQ(RowUtf8(cells, 9 + i), Pad(Blank(6) + FramedUtf8(" " + line), 80)) << 9 + i;
    }
    EXPECT_EQ(RowUtf8(cells, 20), Pad(Blank(6) + "╠" + Times("═", 65) + "╣", 80));
    // hint_column is a screen column and the inner field starts at column 8, so the hint gets
    // hint_column - 8 leading blanks: 26 gives 18, 18 gives 10.
    EXPECT_EQ(RowUtf8(cells, 21),
              Pad(Blank(6) + FramedUtf8(Blank(c.hint_column - 8) + std::string(c.hint)), 80));
    EXPECT_EQ(RowUtf8(cells, 22), Pad(Blank(6) + "╚" + Times("═", 65) + "╝", 80));
    for (int row : {1, 2, 23, 24, 25}) EXPECT_EQ(RowUtf8(cells, row), Blank(80)) << row;
    ExpectRedOnBlack(cells, 1, 25);
  }
}

TEST(ArticlePage, KeysAndEscapeFollowTheCatalogue) {
  for (const PageCase& c : PageCases()) {
    SCOPED_TRACE(::testing::Message() << "chapter " << c.chapter << ", page " << c.page);
    // The page's last step must be the wait loop, whose bindings are compared with the case.
    const auto& steps = Issue()[static_cast<std::size_t>(PageScreen(c.chapter, c.page))].steps;
    const auto* loop = std::get_if<engine::step::WaitLoop>(&steps.back());
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->bindings, c.bindings);
    // Also confirms that PageScreen maps chapter and page to the index the table records.
    EXPECT_EQ(PageScreen(c.chapter, c.page), c.screen);
    // Escape opens the screen that follows in the script.
    EXPECT_EQ(Issue()[static_cast<std::size_t>(c.screen + 1)].name, c.next);
  }
}

TEST(ArticlePage, TheMenuOffersItsFiveKeysInOrder) {
  // The menu's wait loop must bind F1–F4 to each chapter's first page and F10 to the thanks
  // screen, in that order.
  const auto* loop = std::get_if<engine::step::WaitLoop>(&Issue()[kMainMenu].steps.back());
  ASSERT_NE(loop, nullptr);
  const std::vector<engine::Binding> expected = {{1, PageScreen(1, 1)},
                                                 {2, PageScreen(2, 1)},
                                                 {3, PageScreen(3, 1)},
                                                 {4, PageScreen(4, 1)},
                                                 {10, kThanksScreen}};
  EXPECT_EQ(loop->bindings, expected);
}

TEST(ThanksScreen, BoxOfAcknowledgements) {
  const auto cells = Drawn(kThanksScreen);
  // The box spans columns 20 to 60: 19 blanks, a corner, 39 inner columns and the closing corner.
  EXPECT_EQ(RowUtf8(cells, 7), Pad(Blank(19) + "╔" + Times("═", 39) + "╗", 80));
  EXPECT_EQ(RowUtf8(cells, 8), Pad(Blank(19) + "║" + Pad("  Agradecimientos :", 39) + "║", 80));
  EXPECT_EQ(RowUtf8(cells, 9), Pad(Blank(19) + "║" + Blank(39) + "║", 80));
  // Thanks lines differ in length, so rows 10–18 are checked only at the left edge, the text's
  // first column 23 and the right edge at column 60, compared by stored glyph.
  for (int row = 10; row <= 18; ++row) {
    const auto row_text = RowUtf8(cells, row);
    EXPECT_EQ(row_text.substr(0, 19), Blank(19));
    EXPECT_EQ(row_text.substr(19, 5), "║  ") << row;  // "║" is 3 bytes
    EXPECT_NE(cells.At(row, 23).glyph, ' ') << "every thanks line starts at column 23";
    EXPECT_EQ(cells.At(row, 60).glyph, 0xBA);
  }
  EXPECT_EQ(RowUtf8(cells, 19), Pad(Blank(19) + "╚" + Times("═", 39) + "╝", 80));
  for (int row : {1, 6, 20, 25}) EXPECT_EQ(RowUtf8(cells, row), Blank(80));
  ExpectRedOnBlack(cells, 1, 25);
}

TEST(ThanksScreen, EndsAfterItsWaitWithTheCursorBelowTheBox) {
  const auto& steps = Issue()[kThanksScreen].steps;
  // The thanks screen must end with a six-second SleepFor followed by EndProgram, both found by
  // counting from the end of its steps.
  ASSERT_GE(steps.size(), 2u);
  const auto* sleep = std::get_if<engine::step::SleepFor>(&steps[steps.size() - 2]);
  ASSERT_NE(sleep, nullptr);
  EXPECT_EQ(sleep->seconds, 6);
  EXPECT_TRUE(std::holds_alternative<engine::step::EndProgram>(steps.back()));

  testing::ScriptedConsole console;
  screen::ScreenServices services(console);
  engine::Engine engine(Issue(), services);
  // Drawn here without the title first; the cursor must be left at column 1 of row 20, just under
  // the box's bottom edge on row 19.
  engine.Draw(kThanksScreen);
  EXPECT_EQ(services.Screen().CursorRow(), 20);
  EXPECT_EQ(services.Screen().CursorColumn(), 1);
}

// The steps of a page in the order they run, written compactly: C clear, Q quote, K colour,
// L locate, P print (with its number of pieces).
std::string StepOrder(EntryPoint screen_index, std::size_t from, std::size_t count) {
  // Steps of kinds not listed add nothing to the string, and Enter shows as E; the loop stops at
  // the end of steps, so a window reaching past it gives a shorter string.
  std::string out;
  const auto& steps = Issue()[static_cast<std::size_t>(screen_index)].steps;
  for (std::size_t i = from; i < from + count && i < steps.size(); ++i) {
    std::visit(
        [&](const auto& s) {
          using T = std::decay_t<decltype(s)>;
          if constexpr (std::is_same_v<T, engine::step::Enter>) out += "E ";
          if constexpr (std::is_same_v<T, engine::step::ClearScreen>) out += "C ";
          if constexpr (std::is_same_v<T, engine::step::AssignQuote>) out += "Q ";
          if constexpr (std::is_same_v<T, engine::step::SetColour>) {
            out += "K" + std::to_string(s.background) + " ";
          }
          if constexpr (std::is_same_v<T, engine::step::Locate>) {
            out += "L" + std::to_string(s.row) + "," + std::to_string(s.column) + " ";
          }
          if constexpr (std::is_same_v<T, engine::step::Print>) {
            out += "P" + std::to_string(s.pieces.size()) + " ";
          }
          if constexpr (std::is_same_v<T, engine::step::WaitLoop>) out += "W ";
        },
        steps[i]);
  }
  return out;
}

TEST(PageSteps, SplitPageOpensRowThreeThenSplitsItsRows) {
  // Chapter 1, page 1: row 3 opening, header rows whole, chapter line split at column 20,
  // spacer whole, body rows split with border pairs that share one colour change.
  EXPECT_EQ(StepOrder(PageScreen(1, 1), 0, 16),
            "E C Q K8 L3,1 P1 L3,7 K0 P1 L4,1 P1 L5,1 P1 L6,1 P1 L7,1 ");
  // Windows 0–15, 16–27 and 28–36 follow one another with no gap, so together they pin the first
  // 37 steps of the page in order; K8 and K0 record the background set before each run.
  EXPECT_EQ(StepOrder(PageScreen(1, 1), 16, 12),
            "P1 L7,20 K8 P1 L7,70 K0 P1 L8,1 P1 L9,1 P1 L9,9 ");
  EXPECT_EQ(StepOrder(PageScreen(1, 1), 28, 9), "K8 P1 L9,73 K0 P1 L10,1 P1 L10,9 K8 ");
}

// Windows start at steps 0 and 19; a P3 is text, quote, text, matching the 2 × quotes + 1 rule the
// next test checks.
TEST(PageSteps, WholePagesDrawEachRowInOneRun) {
  // Chapter 2, page 7: row 3 whole, with the frame colour set first.
  EXPECT_EQ(StepOrder(PageScreen(2, 7), 0, 8), "E C Q K0 L3,1 P1 L4,1 P1 ");
  // Chapter 2, page 3: body rows whole; row 13 holds one quote, so three pieces.
  EXPECT_EQ(StepOrder(PageScreen(2, 3), 19, 10), "L9,1 P1 L10,1 P1 L11,1 P1 L12,1 P1 L13,1 P3 ");
}

// Multi-piece prints are matched in order against the page's lines that carry quotes, skipping
// lines without them, so the steps must print quoted lines in text order. Chapter 1 page 1 row 18
// has 3 quotes, so its print has 7 pieces, with quotes at indices 1, 3 and 5.
TEST(PageSteps, QuotedLinesAreOneStatementAroundTheQuoteCharacter) {
  for (const PageLayout& layout : PageLayouts()) {
    const PageText text =
        ChapterAt(layout.chapter).pages[static_cast<std::size_t>(layout.page - 1)];
    const auto& steps =
        Issue()[static_cast<std::size_t>(PageScreen(layout.chapter, layout.page))].steps;
    std::size_t line = 0;
    for (const auto& s : steps) {
      const auto* print = std::get_if<engine::step::Print>(&s);
      // Single-piece prints are plain lines and are skipped; once every line is used up, later
      // prints are no longer matched.
      if (!print || print->pieces.size() == 1 || line >= text.size()) continue;
      while (line < text.size() && text[line].QuoteCount() == 0) ++line;
      ASSERT_LT(line, text.size());
      EXPECT_EQ(print->pieces.size(), 2 * text[line].QuoteCount() + 1);
      for (std::size_t i = 0; i < print->pieces.size(); ++i) {
        // Pieces alternate, text at even indices and the quote at odd ones, and no text piece
        // holds a literal quote, so quotes reach the screen only as quote pieces.
        EXPECT_EQ(print->pieces[i].quote, i % 2 == 1);
        EXPECT_EQ(print->pieces[i].text.find('"'), std::string::npos);
      }
      ++line;
    }
  }
}

}  // namespace
}  // namespace tarbelo::content
