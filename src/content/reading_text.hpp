// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Each screen as a reader hears it: the words the screen is drawn from, without the frame, the
// block letters or the hint row, in headings, paragraphs and list items. An article page gives
// its chapter line, "página k de n" and its body in paragraphs, as the text's marks close them,
// with every word divided at a line end joined again: a word divided across the page end is
// given whole on the page where it starts, and the next page starts after its remaining piece.

#include <string>

#include "engine/script.hpp"

namespace tarbelo::content {

// What leads each block.
enum class BlockKind : char { Heading = 'h', Paragraph = 'p', Item = 'i' };

// The blocks in one UTF-8 string, one a line, each led by its kind: "hTítulo\npUn párrafo\n".
// The page decodes it as it is; empty for a place that is no screen of the issue.
std::string ReadingTextOf(engine::EntryPoint screen);

}  // namespace tarbelo::content
