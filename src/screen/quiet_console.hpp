#pragma once
// A console with nothing behind it: no keys, no time, no output. Drawing a screen with no
// terminal (pictures, tests, benchmarks) needs no more.

#include "screen/console.hpp"

namespace tarbelo::screen {

class QuietConsole : public Console {
 public:
  std::optional<KeyEvent> NextKeyEvent() override { return std::nullopt; }
  std::chrono::nanoseconds Now() override { return {}; }
  // Nothing can arrive: a wait for a key alone ends at once.
  bool KeyEventsCanArrive() const override { return false; }
  void Present(const TextScreen&) override {}
  bool StdinIsConsole() const override { return true; }
  bool StdoutIsConsole() const override { return true; }
  StdinRead ReadStdinByte() override { return {}; }
  PrinterStatus PrinterWrite(std::string_view) override { return PrinterStatus::Ok; }
  void End(const TextScreen&) override {}
};

}  // namespace tarbelo::screen
