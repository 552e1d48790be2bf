// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/web_console.hpp"

#include <algorithm>

namespace tarbelo::web {

namespace {

// An extended key arrives with 0xE0 in bits 8-15: 0xE01D gives extended Ctrl with scan 0x1D.
constexpr std::uint32_t kExtendedPrefix = 0xE000;

std::uint8_t ModifierOf(std::uint8_t scan) {
  switch (scan) {
    case screen::scan::kLeftShift:
    case screen::scan::kRightShift:
      return screen::kShiftHeld;
    case screen::scan::kCtrl:
      return screen::kCtrlHeld;
    case screen::scan::kAlt:
      return screen::kAltHeld;
    default:
      return 0;
  }
}

}  // namespace

bool WebConsole::PushKey(bool press, std::uint32_t scan, std::uint8_t character) {
  screen::KeyEvent event;
  event.press = press;
  event.extended = (scan & 0xFF00) == kExtendedPrefix;
  event.scan = static_cast<std::uint8_t>(scan & 0xFF);
  event.character = character;
  // Both Ctrl keys and both Alt keys hold the same modifier; the grey ones are extended.
  if (const std::uint8_t modifier = ModifierOf(event.scan)) {
    // The held modifiers change before the full-buffer check, so a Shift release that is lost
    // still lets go of Shift for later events.
    modifiers_ = press ? static_cast<std::uint8_t>(modifiers_ | modifier)
                       : static_cast<std::uint8_t>(modifiers_ & ~modifier);
  }
  event.modifiers = modifiers_;
  if (key_count_ == kKeyCapacity) return false;
  // The queue is a ring: a new event goes count places after the head, wrapping at kKeyCapacity.
  keys_[(key_head_ + key_count_) % kKeyCapacity] = event;
  ++key_count_;
  return true;
}

std::optional<screen::KeyEvent> WebConsole::NextKeyEvent() {
  // Only a press sets held_, so releases that follow come out without waiting for ReleaseNextKey.
  if (key_count_ == 0 || held_) return std::nullopt;
  const screen::KeyEvent event = keys_[key_head_];
  held_ = event.press;
  key_head_ = (key_head_ + 1) % kKeyCapacity;
  --key_count_;
  return event;
}

void WebConsole::Show(const screen::TextScreen& screen) {
  const auto& cells = screen.Cells().cells;
  for (std::size_t i = 0; i < kCellCount; ++i) {
    // Glyph in the low byte, attribute in the high byte.
    frame_.cells[i] = static_cast<std::uint16_t>(cells[i].glyph | cells[i].attribute << 8);
  }
  frame_.cursor_row = screen.CursorRow();
  frame_.cursor_column = screen.CursorColumn();
  // False on every frame until End, which sets ended_ first so that its final frame shows the
  // cursor.
  frame_.cursor_visible = ended_;
  ++frame_.serial;
}

screen::PrinterStatus WebConsole::PrinterWrite(std::string_view bytes) {
  // The page takes the bytes after every call; a page that never does loses the oldest.
  if (bytes.size() > kPrinterCapacity - printer_length_) printer_length_ = 0;
  // A write larger than the whole buffer keeps only its first kPrinterCapacity bytes.
  const std::size_t count = std::min(bytes.size(), kPrinterCapacity);
  std::copy_n(bytes.data(), count, printer_.data() + printer_length_);
  printer_length_ += count;
  return screen::PrinterStatus::Ok;
}

void WebConsole::End(const screen::TextScreen& screen) {
  ended_ = true;
  Show(screen);
}

}  // namespace tarbelo::web
