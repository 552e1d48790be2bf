// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Each screen as a reader hears it: the words the screen is drawn from, without the frame, the
// block letters or the hint row, in headings, paragraphs and list items. An article page gives
// its chapter line, "página k de n" and its body in paragraphs, as the text's marks close them,
// with every word divided at a line end joined again: a word divided across the page end is
// given whole on the page where it starts, and the next page starts after its remaining piece.

#include <string>
#include <vector>

#include "engine/script.hpp"

namespace tarbelo::content {

enum class BlockKind : char { Heading = 'h', Paragraph = 'p', Item = 'i' };

struct ReadingBlock {
  BlockKind kind = BlockKind::Paragraph;
  std::string text;  // UTF-8, one line
  friend bool operator==(const ReadingBlock&, const ReadingBlock&) = default;
};

using ReadingText = std::vector<ReadingBlock>;

// Empty for a place that is no screen of the issue.
ReadingText ReadingTextOf(engine::EntryPoint screen);

}  // namespace tarbelo::content
