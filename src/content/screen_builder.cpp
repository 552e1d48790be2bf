// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/screen_builder.hpp"

namespace tarbelo::content {

// Every script opens with the same three steps in this order. colour_ stays empty, so the first
// Run always writes a SetColour, whatever colour the screen was entered with.
ScreenBuilder::ScreenBuilder(std::string name) {
  script_.name = std::move(name);
  Add(engine::step::Enter{});
  Add(engine::step::ClearScreen{});
  Add(engine::step::AssignQuote{});
}

void ScreenBuilder::SetColour(Colour colour) {
  Add(engine::step::SetColour{colour.foreground, colour.background});
  // This is recorded after the step is added, so later Runs in the same colour emit no SetColour.
  // SetColour itself always emits one, even when the colour is unchanged.
  colour_ = colour;
}

void ScreenBuilder::Locate(int row, int column) {
  Add(engine::step::Locate{row, column});
}

void ScreenBuilder::Print(std::vector<engine::Piece> pieces) {
  Add(engine::step::Print{std::move(pieces)});
}

void ScreenBuilder::Run(int row, int column, Colour colour, std::vector<engine::Piece> pieces) {
  Locate(row, column);
  // An empty colour_ compares unequal to any Colour. kRedOnBlack {4, 0} and kRedOnGrey {4, 8}
  // differ only in background, so each switch between them costs one step.
  if (colour_ != colour) SetColour(colour);
  Print(std::move(pieces));
}

}  // namespace tarbelo::content
