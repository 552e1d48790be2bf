// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text screen as an SVG picture: each cell a 9 x 16 box, the 16 PC colours, the line, block and
// shade characters drawn as shapes and every other glyph as text in a monospace font, centred in
// its cell. Pure and deterministic: the same cells always give the same bytes, so a committed
// picture can be compared with a fresh one.

#include <string>

#include "screen/cell.hpp"

namespace tarbelo::pictures {

std::string SvgPicture(const screen::CellGrid& cells);

}  // namespace tarbelo::pictures
