// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PC colour text screen as the magazine draws on it: 25 x 80 cells, a colour state, a cursor
// that may stand in column 81 (past the end of a row), and the text window of rows 1-24 that
// scrolls. Pure: nothing here touches a terminal.

#include <cstdint>
#include <optional>
#include <string_view>

#include "screen/cell.hpp"

namespace tarbelo::screen {

enum class Terminator { Newline, Semicolon, Comma };

// Told about what printing does: every print statement (for the plain output stream), the bell,
// and, while the glyph echo is on, each glyph written and each line end (for the printer).
class ScreenObserver {
 public:
  virtual void OnPrintText(std::string_view /*text*/, Terminator /*terminator*/) {}
  virtual void OnGlyph(std::uint8_t /*code*/) {}
  virtual void OnNewline() {}
  virtual void OnBell() {}

 protected:
  ~ScreenObserver() = default;
};

class TextScreen {
 public:
  void SetObserver(ScreenObserver* observer) { observer_ = observer; }
  void SetGlyphEcho(bool on) { echo_glyphs_ = on; }

  void ClearScreen();
  // Each argument may be left out, but not all three. Returns false, changing nothing, for a
  // refused call: no argument, foreground outside 0-31, background or border outside 0-15.
  [[nodiscard]] bool SetColour(std::optional<int> foreground, std::optional<int> background,
                               std::optional<int> border = std::nullopt);
  // Returns false, changing nothing, for a row outside 1-25 or a column outside 1-80.
  [[nodiscard]] bool Locate(std::optional<int> row, std::optional<int> column);
  void PrintText(std::string_view text, Terminator terminator);

  const CellGrid& Cells() const { return cells_; }
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  CellAttribute Attribute() const { return attribute_; }
  int ForegroundValue() const { return foreground_; }
  int BackgroundValue() const { return background_; }
  int BorderValue() const { return border_; }

 private:
  void Write(std::uint8_t code);
  void Control(std::uint8_t code);
  void Newline();
  void ScrollWindow();
  void BlankRow(int row);

  CellGrid cells_{};
  int foreground_ = 7;
  int background_ = 0;
  int border_ = 0;
  CellAttribute attribute_ = 0x07;
  int row_ = 1;
  int column_ = 1;  // 81: past the end of the row after a character in column 80
  ScreenObserver* observer_ = nullptr;
  bool echo_glyphs_ = false;
};

}  // namespace tarbelo::screen
