// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A yardstick for the renderer's frames, written apart from it: the bytes of a plain cell diff on
// an 80 x 25 terminal, which sends for every run of cells whose look changed one cursor move (the
// cheapest), an SGR wherever the colours change, and the glyphs. The renderer must stay close to
// it, and usually sends less: it bridges short gaps by sending the cells again.

#include <cstddef>

#include "screen/cell.hpp"

namespace tarbelo::test_support {

std::size_t PlainDiffBytes(const screen::CellGrid& before, const screen::CellGrid& after, bool utf8);

}  // namespace tarbelo::test_support
