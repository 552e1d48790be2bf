// SPDX-License-Identifier: GPL-3.0-or-later
// The console of the browser: key events and time come in from the page through the module's
// exports, and what the run shows goes out as a frame of cells in the module's memory. Nothing
// here waits: the page calls again when a key event arrives or the time has come.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "screen/console.hpp"

namespace tarbelo::web {

inline constexpr std::size_t kCellCount =
    std::size_t{screen::kRows} * std::size_t{screen::kColumns};

// What the page draws: the cells as character code | attribute << 8, in reading order.
struct Frame {
  std::array<std::uint16_t, kCellCount> cells{};
  int cursor_row = 1;
  int cursor_column = 1;
  bool cursor_visible = false;  // hidden while the run draws, shown where the run ended
  std::uint32_t serial = 0;     // counts the frames shown
};

class WebConsole final : public screen::Console {
 public:
  // A key event from the page: press or release, set-1 scan code (0xE0xx for an extended key)
  // and the code page 437 code it types. Shift, Ctrl and Alt are followed from their own events.
  // Returns false when the key buffer is full and the event is lost, as a PC keyboard loses it.
  bool PushKey(bool press, std::uint32_t scan, std::uint8_t character);
  void SetNow(std::chrono::nanoseconds since_start) { now_ = since_start; }
  bool HasKeyEvents() const { return key_count_ != 0; }
  // Events that came together (the page had no turn between them) reach the run one press at a
  // time: the first at once, each next press once the run has entered a screen or waits again,
  // as keys typed faster than the screens are drawn reach the PC while the screen the last one
  // opened is being drawn. A release comes with what came before it.
  void ReleaseNextKey() { held_ = false; }

  const Frame& CurrentFrame() const { return frame_; }

  // The printer echo's bytes since the page last took them.
  const std::uint8_t* PrinterBytes() const { return printer_.data(); }
  std::size_t PrinterLength() const { return printer_length_; }
  void ClearPrinter() { printer_length_ = 0; }

  // Console
  std::optional<screen::KeyEvent> NextKeyEvent() override;
  std::chrono::nanoseconds Now() override { return now_; }
  // The page may always send another key event.
  bool KeyEventsCanArrive() const override { return true; }
  void Present(const screen::TextScreen& screen) override { Show(screen); }
  bool StdinIsConsole() const override { return true; }
  bool StdoutIsConsole() const override { return true; }
  screen::StdinRead ReadStdinByte() override { return {}; }
  screen::PrinterStatus PrinterWrite(std::string_view bytes) override;
  void End(const screen::TextScreen& screen) override;

  static constexpr std::size_t kKeyCapacity = 64;

 private:
  // Copies the screen into the frame.
  void Show(const screen::TextScreen& screen);

  static constexpr std::size_t kPrinterCapacity = 16384;

  std::array<screen::KeyEvent, kKeyCapacity> keys_{};
  std::size_t key_head_ = 0;
  std::size_t key_count_ = 0;
  bool held_ = false;  // a press was handed out; the rest wait for ReleaseNextKey
  std::uint8_t modifiers_ = 0;
  std::chrono::nanoseconds now_{};
  Frame frame_;
  bool ended_ = false;
  std::array<std::uint8_t, kPrinterCapacity> printer_{};
  std::size_t printer_length_ = 0;
};

}  // namespace tarbelo::web
