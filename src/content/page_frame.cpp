// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/page_frame.hpp"

#include "content/cp437_text.hpp"

namespace tarbelo::content {

namespace {

constexpr int kNameCell = 12;   // columns 8-19
constexpr int kMottoCell = 52;  // columns 21-72

std::string HeaderEdge(std::string_view left, std::string_view joint, std::string_view right) {
  return Cp437(left) + Repeat("═", kNameCell) + Cp437(joint) + Repeat("═", kMottoCell) +
         Cp437(right);
}

}  // namespace

std::string Margin() {
  return std::string(kFrameLeft - 1, ' ');
}

std::string TopBorder() {
  return HeaderEdge("╔", "╦", "╗");
}
std::string HeaderBottom() {
  return HeaderEdge("╠", "╩", "╣");
}

std::string HeaderNameLine() {
  return Cp437("║   Tarbelo  ║ Libertad sin socialismo es privilegio, injusticia; ║");
}
std::string HeaderOrbenatilaLine() {
  return Cp437("║ Orbenatila ║ Socialismo sin libertad es esclavitud y brutalidad.║");
}

std::string Separator() {
  return Cp437("╠") + Repeat("═", kFrameInner) + Cp437("╣");
}
std::string BottomBorder() {
  return Cp437("╚") + Repeat("═", kFrameInner) + Cp437("╝");
}

std::string LeftBorder() {
  return Cp437("║");
}
std::string RightBorder() {
  return Cp437("║");
}

std::string FramedRow(std::string_view inner) {
  std::string row = LeftBorder();
  row += inner;
  row.resize(1 + kFrameInner, ' ');
  return row + RightBorder();
}

std::string FramedRowAt(std::string_view text, int column) {
  return FramedRow(std::string(static_cast<std::size_t>(column - kFrameLeft - 1), ' ') +
                   std::string(text));
}

}  // namespace tarbelo::content
