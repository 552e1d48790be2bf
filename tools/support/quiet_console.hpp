// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A console with nothing behind it: no keys, no time, no output. Drawing a screen with no
// terminal (the pictures, tests, benchmarks) needs no more; the program itself never uses it.

#include "screen/console.hpp"

namespace tarbelo::support {

class QuietConsole : public screen::Console {
 public:
  std::optional<screen::KeyEvent> NextKeyEvent() override { return std::nullopt; }
  std::chrono::nanoseconds Now() override { return {}; }
  // Nothing can arrive: a wait for a key alone ends at once.
  bool KeyEventsCanArrive() const override { return false; }
  void Present(const screen::TextScreen&) override {}
  bool StdinIsConsole() const override { return true; }
  bool StdoutIsConsole() const override { return true; }
  screen::StdinRead ReadStdinByte() override { return {}; }
  screen::PrinterStatus PrinterWrite(std::string_view) override {
    return screen::PrinterStatus::Ok;
  }
  void End(const screen::TextScreen&) override {}
};

}  // namespace tarbelo::support
