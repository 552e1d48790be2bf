// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The issue as data: 25 screen scripts in script order, each a list of steps. A screen's
// EntryPoint is its place in the script; every screen is entered at its first step.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "screen/key_traps.hpp"

namespace tarbelo::engine {

using screen::EntryPoint;

// One piece of a print statement: a stored text, or the script's quote character.
struct Piece {
  std::string text;
  bool quote = false;
  friend bool operator==(const Piece&, const Piece&) = default;
};

struct Binding {
  int slot = 0;  // 1-10 are F1-F10
  EntryPoint target = 0;
  friend bool operator==(const Binding&, const Binding&) = default;
};

namespace step {
struct Enter {};  // the screen's EntryPoint: nothing happens here but the poll that follows
struct ClearScreen {};
struct AssignQuote {};  // QuoteChar <- CharFromCode(34)
struct SetColour {
  int foreground = 0;
  int background = 0;
};
struct Locate {
  int row = 1;
  int column = 1;
};
// One print statement: every piece ends with Semicolon but the last, which ends with Newline.
struct Print {
  std::vector<Piece> pieces;
};
struct SleepFor {
  std::int32_t seconds = 0;
};
struct EndProgram {};
// Reads keys until Escape, which leads to the next screen, or a transfer; arms and binds the
// offered keys, in this order, on every pass that does not read Escape.
struct WaitLoop {
  std::vector<Binding> bindings;
};
}  // namespace step

using Step =
    std::variant<step::Enter, step::ClearScreen, step::AssignQuote, step::SetColour, step::Locate,
                 step::Print, step::SleepFor, step::EndProgram, step::WaitLoop>;

struct ScreenScript {
  std::string name;
  std::vector<Step> steps;
};

using Script = std::vector<ScreenScript>;

}  // namespace tarbelo::engine
