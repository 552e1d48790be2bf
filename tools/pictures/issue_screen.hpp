// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A screen of the issue as the reader sees it while it stands waiting for a key, drawn with no
// terminal.

#include "engine/script.hpp"
#include "screen/cell.hpp"

namespace tarbelo::pictures {

// `screen` is a place in the issue's script, 0 to content::kScreenCount - 1. It is entered after
// the title, as in a real run, and its timed pauses pass at once.
screen::CellGrid IssueScreen(engine::EntryPoint screen);

}  // namespace tarbelo::pictures
