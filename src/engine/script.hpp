// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The issue as data: 25 screen scripts in script order, each a list of steps. A screen's
// EntryPoint is its place in the script; every screen is entered at its first step.

#include <cstdint>
#include <string>
#include <type_traits>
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

// Each step says whether it waits: for the keyboard or the clock, or for nothing ever again as
// the end does. A screen's picture is complete at its first such step, where drawing it without
// keys (Engine::Draw) stops.
namespace step {
struct Enter {  // the screen's EntryPoint: nothing happens here but the poll that follows
  static constexpr bool kWaits = false;
};
struct ClearScreen {
  static constexpr bool kWaits = false;
};
struct AssignQuote {  // QuoteChar <- CharFromCode(34)
  static constexpr bool kWaits = false;
};
struct SetColour {
  static constexpr bool kWaits = false;
  int foreground = 0;
  int background = 0;
};
struct Locate {
  static constexpr bool kWaits = false;
  int row = 1;
  int column = 1;
};
// One print statement: every piece ends with Semicolon but the last, which ends with Newline.
struct Print {
  static constexpr bool kWaits = false;
  std::vector<Piece> pieces;
};
struct SleepFor {
  static constexpr bool kWaits = true;
  std::int32_t seconds = 0;
};
struct EndProgram {
  static constexpr bool kWaits = true;
};
// Reads keys until Escape, which leads to the next screen, or a transfer; arms and binds the
// offered keys, in this order, on every pass that does not read Escape.
struct WaitLoop {
  static constexpr bool kWaits = true;
  std::vector<Binding> bindings;
};
}  // namespace step

using Step =
    std::variant<step::Enter, step::ClearScreen, step::AssignQuote, step::SetColour, step::Locate,
                 step::Print, step::SleepFor, step::EndProgram, step::WaitLoop>;

inline bool Waits(const Step& step) {
  return std::visit([](const auto& kind) { return std::decay_t<decltype(kind)>::kWaits; }, step);
}

struct ScreenScript {
  std::string name;
  std::vector<Step> steps;
};

using Script = std::vector<ScreenScript>;

}  // namespace tarbelo::engine
