// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The double-line frame shared by the main menu and the article pages: columns 7-73, rows 3-22,
// with the header box of the magazine's name and motto on rows 3-6. Texts in code page 437.

#include <string>
#include <string_view>

namespace tarbelo::content {

inline constexpr int kFrameLeft = 7;
inline constexpr int kFrameRight = 73;
inline constexpr int kFrameInner = kFrameRight - kFrameLeft - 1;  // 65 columns between borders
inline constexpr int kBodyColumn = 9;

// Columns 1-6, left of the frame.
std::string Margin();

std::string TopBorder();             // row 3
std::string HeaderNameLine();        // row 4: "Tarbelo" and the motto's first line
std::string HeaderOrbenatilaLine();  // row 5
std::string HeaderBottom();          // row 6, with the joint below the name cell
std::string Separator();             // row 20 of a page
std::string BottomBorder();          // row 22

// A framed row: the border, `inner` padded with blanks to 65 columns, the border.
std::string FramedRow(std::string_view inner);
// A framed row holding `text` from screen column `column`.
std::string FramedRowAt(std::string_view text, int column);

std::string LeftBorder();   // "║"
std::string RightBorder();  // "║"

}  // namespace tarbelo::content
