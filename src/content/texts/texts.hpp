// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words of issue No 1: the body text of the four chapters, page by page, and the
// acknowledgements. Each page holds its lines from body row 9 down; a page with fewer than
// eleven lines leaves its last rows blank. A line ending in "\n" closes a paragraph, one ending
// in a soft hyphen "\u00AD" divides its last word (content/text_line.hpp).

#include <array>

#include "content/text_line.hpp"

namespace tarbelo::content::texts {

extern const std::array<PageText, 7> kEditorial;          // chapter 1
extern const std::array<PageText, 8> kDerechosYHumanos;   // chapter 2
extern const std::array<PageText, 4> kEncuentroEnMexico;  // chapter 3
extern const std::array<PageText, 3> kNuncaMas;           // chapter 4
extern const std::array<ThanksLine, 9> kThanks;

}  // namespace tarbelo::content::texts
