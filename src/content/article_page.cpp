// SPDX-License-Identifier: GPL-3.0-or-later
// An article page: the page frame with the chapter line, eleven body rows, the key hints and the
// page's wait loop. Each row is drawn in the run form the catalogue gives for the page.

#include "content/catalogue.hpp"
#include "content/cp437_text.hpp"
#include "content/page_frame.hpp"
#include "content/screens.hpp"
#include "screen/number_text.hpp"

namespace tarbelo::content {

namespace {

constexpr int kChapterLineRow = 7;
constexpr int kSpacerRow = 8;
constexpr int kFirstBodyRow = 9;
constexpr int kBodyRows = 11;
constexpr int kSplitColumn = 20;    // where "Capítulo Nº" ends
constexpr int kPageNumberEnd = 69;  // "(n)" stands in columns 67-69
constexpr int kFooterRow = 21;

std::string Blanks(int count) {
  return std::string(static_cast<std::size_t>(count), ' ');
}

// Columns 9-69 of row 7: the chapter title, blanks, and the page number in parentheses.
std::string ChapterLineText(int chapter, int page) {
  std::string text = Cp437(ChapterAt(chapter).title);
  // Pads or cuts the title so it fills the columns from kBodyColumn up to column 66, which puts
  // "(" at column 67; page 3 gives "(3)" in columns 67-69.
  text.resize(kPageNumberEnd - 2 - kBodyColumn, ' ');
  text.append("(").append(screen::Decimal(page).View()).append(")");
  return text;
}

void DrawChapterLine(ScreenBuilder& screen, RowForm form, int chapter, int page) {
  const std::string text = ChapterLineText(chapter, page);
  const std::string left = Margin() + LeftBorder() + " ";
  // Blanks for columns 70 up to the border, which stands at kFrameRight; drawn only by the split
  // forms below.
  const std::string right = Blanks(kFrameRight - kPageNumberEnd - 1) + RightBorder();
  switch (form) {
    // FramedRowAt draws the row through its right border, so this form returns before the run at
    // column 70.
    case RowForm::Whole:
      screen.Run(kChapterLineRow, 1, kRedOnBlack, Margin() + FramedRowAt(text, kBodyColumn));
      return;
    case RowForm::Split:
      screen.Run(kChapterLineRow, 1, kRedOnBlack, left);
      screen.Run(kChapterLineRow, kBodyColumn, kRedOnGrey, text);
      break;
    case RowForm::SplitAtTwenty: {
      // The count of Cp437 bytes, one per column, that stay in the red-on-black run before the
      // grey begins at column 20.
      const std::size_t cut = kSplitColumn - kBodyColumn;
      screen.Run(kChapterLineRow, 1, kRedOnBlack, left + text.substr(0, cut));
      screen.Run(kChapterLineRow, kSplitColumn, kRedOnGrey, text.substr(cut));
      break;
    }
  }
  screen.Run(kChapterLineRow, kPageNumberEnd + 1, kRedOnBlack, right);
}

void DrawSpacer(ScreenBuilder& screen, RowForm form) {
  if (form == RowForm::Whole) {
    screen.Run(kSpacerRow, 1, kRedOnBlack, Margin() + FramedRow(""));
    return;
  }
  // Both split forms split the spacer at column 20: black up to column 19, grey from 20 to the
  // column before the border.
  screen.Run(kSpacerRow, 1, kRedOnBlack,
             Margin() + LeftBorder() + Blanks(kSplitColumn - kFrameLeft - 1));
  screen.Run(kSpacerRow, kSplitColumn, kRedOnGrey, Blanks(kFrameRight - kSplitColumn));
  screen.Run(kSpacerRow, kFrameRight, kRedOnBlack, RightBorder());
}

// The line's pieces around its quotes; `before` and `after` join the first and last pieces.
std::vector<engine::Piece> LinePieces(const BodyLine& line, const std::string& before,
                                      const std::string& after) {
  std::vector<engine::Piece> pieces;
  // A line with n quotes gives n + 1 text pieces with a quote marker between each pair; two quotes
  // give text, marker, text, marker, text. The loop always runs for i = 0, so front and back
  // exist, and with no quotes they are the same piece, which takes both `before` and `after`.
  for (std::size_t i = 0; i <= line.QuoteCount(); ++i) {
    if (i > 0) pieces.push_back(engine::Piece{{}, true});
    pieces.push_back(engine::Piece{std::string(line.Piece(i))});
  }
  pieces.front().text.insert(0, before);
  pieces.back().text += after;
  return pieces;
}

void DrawBodyRow(ScreenBuilder& screen, RowForm form, int row, const BodyLine* line) {
  const std::string left = Margin() + LeftBorder() + " ";
  if (form == RowForm::Whole) {
    const int columns = line ? static_cast<int>(line->Columns()) : 0;
    // The padding counts the line's display columns, not its bytes, so the border lands in the
    // same column whatever the glyphs; a missing line pads the whole body width.
    const std::string right = Blanks(static_cast<int>(kBodyColumns) - columns) + RightBorder();
    std::vector<engine::Piece> pieces =
        line ? LinePieces(*line, left, right) : std::vector<engine::Piece>{{left + right}};
    screen.Run(row, 1, kRedOnBlack, std::move(pieces));
    return;
  }
  screen.Run(row, 1, kRedOnBlack, left);
  // In the split forms, the grey run holds only the body text, or a full width of blanks when the
  // page has no line for this row.
  screen.Run(row, kBodyColumn, kRedOnGrey,
             line ? LinePieces(*line, "", "")
                  : std::vector<engine::Piece>{{Blanks(static_cast<int>(kBodyColumns))}});
  screen.Run(row, kFrameRight, kRedOnBlack, RightBorder());
}

std::string PageName(int chapter, int page) {
  return "Chapter " + std::to_string(chapter) + ", page " + std::to_string(page);
}

}  // namespace

engine::ScreenScript BuildArticlePage(int chapter, int page) {
  const PageLayout& layout = LayoutOf(chapter, page);
  // Pages are numbered from 1, so page 1 is element 0 of the chapter's pages.
  const PageText text = ChapterAt(chapter).pages[static_cast<std::size_t>(page - 1)];
  ScreenBuilder screen(PageName(chapter, page));

  // In one layout the top row is printed whole in red on black; in the other the margin is printed
  // in red on grey and only the border is drawn as a red-on-black run.
  if (layout.whole_top_row) {
    screen.SetColour(kRedOnBlack);
    screen.Locate(3, 1);
    screen.Print(Margin() + TopBorder());
  } else {
    screen.SetColour(kRedOnGrey);
    screen.Locate(3, 1);
    screen.Print(Margin());
    screen.Run(3, kFrameLeft, kRedOnBlack, TopBorder());
  }
  screen.Run(4, 1, kRedOnBlack, Margin() + HeaderNameLine());
  screen.Run(5, 1, kRedOnBlack, Margin() + HeaderOrbenatilaLine());
  screen.Run(6, 1, kRedOnBlack, Margin() + HeaderBottom());
  DrawChapterLine(screen, layout.chapter_line, chapter, page);
  DrawSpacer(screen, layout.spacer);
  for (int i = 0; i < kBodyRows; ++i) {
    const auto index = static_cast<std::size_t>(i);
    // Pages with fewer than eleven lines still draw every body row; the rows past the text are
    // drawn blank.
    const BodyLine* line = index < text.size() ? &text[index] : nullptr;
    DrawBodyRow(screen, layout.body, kFirstBodyRow + i, line);
  }
  screen.Run(20, 1, kRedOnBlack, Margin() + Separator());
  screen.Run(kFooterRow, 1, kRedOnBlack,
             Margin() + FramedRowAt(Cp437(HintText(HintOf(chapter, page))), layout.hint_column));
  screen.Run(22, 1, kRedOnBlack, Margin() + BottomBorder());
  // The wait loop is added last, after every row of the page has been drawn.
  screen.Add(engine::step::WaitLoop{PageBindings(chapter, page)});
  return screen.Finish();
}

}  // namespace tarbelo::content
