// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes a screen's steps: every screen opens with its EntryPoint, the clear and the quote
// character, and is drawn in runs (a Locate, a SetColour only where the colour changes, one
// print statement).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/script.hpp"

namespace tarbelo::content {

// The two colour pairs the magazine draws with; both give red on black.
struct Colour {
  int foreground = 4;
  int background = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};
inline constexpr Colour kRedOnBlack{4, 0};  // frames
inline constexpr Colour kRedOnGrey{4, 8};   // text; the cells look the same

class ScreenBuilder {
 public:
  explicit ScreenBuilder(std::string name);

  void SetColour(Colour colour);
  void Locate(int row, int column);
  void Print(std::vector<engine::Piece> pieces);
  void Print(std::string cp437_text) { Print({engine::Piece{std::move(cp437_text)}}); }

  // One run: Locate, SetColour if `colour` differs from the colour in effect, one statement.
  void Run(int row, int column, Colour colour, std::vector<engine::Piece> pieces);
  void Run(int row, int column, Colour colour, std::string cp437_text) {
    Run(row, column, colour, {engine::Piece{std::move(cp437_text)}});
  }

  template <class StepType>
  void Add(StepType step) {
    script_.steps.emplace_back(std::in_place_type<StepType>, std::move(step));
  }
  engine::ScreenScript Finish() { return std::move(script_); }

 private:
  engine::ScreenScript script_;
  std::optional<Colour> colour_;  // unknown on entry: a screen may be entered from anywhere
};

}  // namespace tarbelo::content
