// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/page_frame.hpp"

#include "content/cp437_text.hpp"
#include "content/masthead.hpp"

namespace tarbelo::content {

namespace {

// With the three borders these cells make 67 columns, the frame's width from column 7 to 73. That
// matches a separator's 1 + 65 + 1.
constexpr int kNameCell = 12;   // columns 8-19
constexpr int kMottoCell = 52;  // columns 21-72

// A row of the header box: a word of the name centred in its cell, a line of the motto.
std::string HeaderLine(std::size_t line) {
  // The word is centred in 12 columns: "Tarbelo" gets (13 - 7) / 2 = 3 blanks before it and 2
  // after. The motto cell is padded, or cut by resize, to 52 columns.
  const std::string_view word = kMagazineName[line];
  const std::size_t name_end = 1 + static_cast<std::size_t>(kNameCell);
  std::string row = LeftBorder();
  row.append((name_end - word.size()) / 2, ' ').append(word).resize(name_end, ' ');
  row.append(LeftBorder()).append(" ").append(Cp437(kMotto[line]));
  row.resize(name_end + 1 + static_cast<std::size_t>(kMottoCell), ' ');
  return row.append(RightBorder());
}

std::string HeaderEdge(std::string_view left, std::string_view joint, std::string_view right) {
  return Cp437(left) + Repeat("═", kNameCell) + Cp437(joint) + Repeat("═", kMottoCell) +
         Cp437(right);
}

}  // namespace

// Six blanks, since kFrameLeft is 7.
std::string Margin() {
  return std::string(kFrameLeft - 1, ' ');
}

std::string TopBorder() {
  return HeaderEdge("╔", "╦", "╗");
}
std::string HeaderBottom() {
  return HeaderEdge("╠", "╩", "╣");
}

std::string HeaderNameLine() {
  return HeaderLine(0);
}
std::string HeaderOrbenatilaLine() {
  return HeaderLine(1);
}

std::string Separator() {
  return Cp437("╠") + Repeat("═", kFrameInner) + Cp437("╣");
}
std::string BottomBorder() {
  return Cp437("╚") + Repeat("═", kFrameInner) + Cp437("╝");
}

std::string LeftBorder() {
  return Cp437("║");
}
std::string RightBorder() {
  return Cp437("║");
}

std::string FramedRow(std::string_view inner) {
  std::string row = LeftBorder();
  row += inner;
  // Pads to 66 characters, the left border plus 65 inner columns. A longer inner is cut to fit.
  row.resize(1 + kFrameInner, ' ');
  return row + RightBorder();
}

// Blanks fill from column 8, just inside the border, up to column - 1; column 12 gives 4 blanks.
// The column must be at least 8.
std::string FramedRowAt(std::string_view text, int column) {
  return FramedRow(std::string(static_cast<std::size_t>(column - kFrameLeft - 1), ' ') +
                   std::string(text));
}

}  // namespace tarbelo::content
