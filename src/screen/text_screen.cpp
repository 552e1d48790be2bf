// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/text_screen.hpp"

#include <algorithm>
#include <cstddef>

namespace tarbelo::screen {

namespace {

constexpr int kPastRowEnd = kColumns + 1;
constexpr int kPrintZone = 14;
constexpr int kTabStop = 8;

constexpr bool IsControl(std::uint8_t code) {
  return code == 7 || (code >= 9 && code <= 13) || (code >= 28 && code <= 31);
}

// Every control code is below 32; texts almost never hold a byte that low, and this test of
// the whole text at once compiles to a few vector compares.
bool MayHoldControl(std::string_view text) {
  std::uint8_t lowest = 0xFF;
  for (const char byte : text) lowest = std::min(lowest, static_cast<std::uint8_t>(byte));
  return lowest < 32;
}

bool HoldsControl(std::string_view text) {
  if (!MayHoldControl(text)) return false;
  for (const char byte : text) {
    if (IsControl(static_cast<std::uint8_t>(byte))) return true;
  }
  return false;
}

}  // namespace

void TextScreen::ClearScreen() {
  for (int row = 1; row <= kRows; ++row) BlankRow(row);
  row_ = 1;
  column_ = 1;
}

bool TextScreen::SetColour(std::optional<int> foreground, std::optional<int> background,
                           std::optional<int> border) {
  if (!foreground && !background && !border) return false;
  if (foreground && (*foreground < 0 || *foreground > 31)) return false;
  if (background && (*background < 0 || *background > 15)) return false;
  if (border && (*border < 0 || *border > 15)) return false;
  foreground_ = foreground.value_or(foreground_);
  background_ = background.value_or(background_);
  border_ = border.value_or(border_);
  // A background of 8-15 colours cells like 0-7; a foreground of 16-31 blinks.
  attribute_ = static_cast<CellAttribute>(((background_ & 7) << 4) | (foreground_ & 15) |
                                          (foreground_ >= 16 ? 0x80 : 0));
  return true;
}

bool TextScreen::Locate(std::optional<int> row, std::optional<int> column) {
  if (row && (*row < 1 || *row > kRows)) return false;
  if (column && (*column < 1 || *column > kColumns)) return false;
  row_ = row.value_or(row_);
  column_ = column.value_or(column_);
  return true;
}

void TextScreen::PrintText(std::string_view text, Terminator terminator) {
  if (observer_) observer_->OnPrintText(text, terminator);
  // A text that does not fit in what is left of the row starts on the next one, unless it
  // already starts in column 1.
  const auto room = [this] { return static_cast<std::size_t>(kPastRowEnd - column_); };
  if (column_ != 1 && text.size() > room()) Newline();
  // The common case, every line of the issue: plain text that stays on its row. An empty text
  // may stand past the last cell of the screen (row 25, column 81), where no cell may be taken.
  if (!text.empty() && !echo_glyphs_ && text.size() <= room() && !HoldsControl(text)) {
    Cell* cells = &cells_.At(row_, column_);
    const CellAttribute attribute = attribute_;  // a local, so the stores cannot change it
    for (std::size_t i = 0; i < text.size(); ++i) {
      cells[i].glyph = static_cast<std::uint8_t>(text[i]);
      cells[i].attribute = attribute;
    }
    column_ += static_cast<int>(text.size());
    text = {};
  }
  for (const char byte : text) {
    const auto code = static_cast<std::uint8_t>(byte);
    if (IsControl(code)) {
      Control(code);
    } else {
      Write(code);
    }
  }
  switch (terminator) {
    case Terminator::Newline:
      Newline();
      break;
    case Terminator::Semicolon:
      break;
    case Terminator::Comma: {
      const int spaces = kPrintZone - (column_ - 1) % kPrintZone;
      if (column_ != 1 && kPastRowEnd - column_ < spaces + kPrintZone) {
        Newline();
      } else {
        for (int i = 0; i < spaces; ++i) Write(' ');
      }
      break;
    }
  }
}

void TextScreen::Write(std::uint8_t code) {
  if (column_ == kPastRowEnd) Newline();  // wrap
  cells_.At(row_, column_) = Cell{code, attribute_};
  ++column_;
  if (echo_glyphs_ && observer_) observer_->OnGlyph(code);
}

void TextScreen::Control(std::uint8_t code) {
  const int column = std::min(column_, kColumns);
  switch (code) {
    case 7:
      if (observer_) observer_->OnBell();
      break;
    case 9:
      do {
        Write(' ');
      } while ((column_ - 1) % kTabStop != 0);
      break;
    case 10:
    case 13:
      Newline();
      break;
    case 11:
      row_ = 1;
      column_ = 1;
      break;
    case 12:
      ClearScreen();
      break;
    case 28:  // right
      if (column < kColumns) {
        column_ = column + 1;
      } else if (row_ <= 23) {
        ++row_;
        column_ = 1;
      }
      break;
    case 29:  // left
      if (column > 1) {
        column_ = column - 1;
      } else if (row_ >= 2 && row_ <= kWindowBottom) {
        --row_;
        column_ = kColumns;
      }
      break;
    case 30:  // up
      if (row_ >= 2 && row_ <= kWindowBottom) --row_;
      break;
    case 31:  // down
      if (row_ <= 23) ++row_;
      break;
    default:
      break;
  }
}

void TextScreen::Newline() {
  column_ = 1;
  if (row_ == kRows) row_ = kWindowBottom;
  if (row_ == kWindowBottom) {
    ScrollWindow();
  } else {
    ++row_;
  }
  if (echo_glyphs_ && observer_) observer_->OnNewline();
}

void TextScreen::ScrollWindow() {
  auto& cells = cells_.cells;
  std::copy(cells.begin() + kColumns, cells.begin() + std::ptrdiff_t{kWindowBottom} * kColumns,
            cells.begin());
  BlankRow(kWindowBottom);
}

void TextScreen::BlankRow(int row) {
  for (int column = 1; column <= kColumns; ++column)
    cells_.At(row, column) = Cell{0x20, attribute_};
}

}  // namespace tarbelo::screen
