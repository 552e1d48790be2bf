// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small ANSI terminal for tests: replays the bytes sent to a terminal into a grid of cells,
// so tests can check what the screen shows rather than which bytes made it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarbelo::test_support {

struct ModelCell {
  std::uint8_t glyph = ' ';  // a code page 437 code
  int foreground = -1;       // a PC colour, or -1 for the terminal's default
  int background = -1;
  bool blink = false;
  bool reverse = false;
};

class AnsiModel {
 public:
  // A terminal of the given size whose every cell shows `fill`, standing for whatever an
  // unknown screen holds.
  AnsiModel(int rows, int columns, std::uint8_t fill = '?');

  void Feed(std::string_view bytes);

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  const ModelCell& At(int row, int column) const;
  // The glyph codes of a row, trailing blanks removed.
  std::string RowText(int row) const;

  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  bool CursorVisible() const { return cursor_visible_; }
  bool InSync() const { return in_sync_; }
  bool PenIsDefault() const;
  // Times the screen scrolled, and prints, moves or erases made outside a synchronized frame.
  int Scrolls() const { return scrolls_; }
  int EffectsOutsideSync() const { return outside_sync_; }
  // Whether a cell may still show stray pixels of a block or shade glyph printed next to it, as
  // a terminal with a scalable font draws them a pixel past their cell: printing over them
  // leaves them, only an erase clears them.
  bool Smudged(int row, int column) const;
  // Glyphs printed in the bottom-right cell, which scrolls the screen on some terminals.
  int BottomRightPrints() const { return bottom_right_prints_; }
  // What it could not make sense of, or what terminals disagree on (printing while a wrap is
  // pending).
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  void Control(char byte);
  // Parses the sequence starting at bytes[at] (an ESC); returns the index after it.
  std::size_t Escape(std::string_view bytes, std::size_t at);
  void Csi(bool private_mode, const std::vector<int>& params, char final);
  void Sgr(const std::vector<int>& params);
  void Print(std::uint8_t glyph);
  void LineFeed();
  void Erase(int row, int from_column);
  void Effect();
  ModelCell& Cell(int row, int column);

  int rows_;
  int columns_;
  std::vector<ModelCell> cells_;
  std::vector<bool> smudged_;
  ModelCell pen_;  // the rendition new glyphs and erased cells get
  int row_ = 1;
  int column_ = 1;
  bool pending_wrap_ = false;
  bool cursor_visible_ = true;
  bool in_sync_ = false;
  int scrolls_ = 0;
  int outside_sync_ = 0;
  int bottom_right_prints_ = 0;
  std::vector<std::string> errors_;
};

}  // namespace tarbelo::test_support
