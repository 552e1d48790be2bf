#pragma once
// The least console: it hands over one pending key event when asked and otherwise does nothing.
// Benchmarks and tests build on it where a scripted console would be too much.

#include <optional>

#include "screen/console.hpp"

namespace tarbelo::testing {

class StubConsole : public screen::Console {
 public:
  void Press(const screen::KeyEvent& event) { pending_ = event; }

  std::optional<screen::KeyEvent> NextKeyEvent() override {
    auto event = pending_;
    pending_.reset();
    return event;
  }
  std::chrono::nanoseconds Now() override { return {}; }
  // Nothing can arrive: a wait without a deadline would never end.
  bool Wait(const screen::TextScreen&, std::optional<std::chrono::nanoseconds>, bool) override {
    return false;
  }
  bool StdinIsConsole() const override { return true; }
  bool StdoutIsConsole() const override { return true; }
  screen::StdinRead ReadStdinByte() override { return {}; }
  screen::PrinterStatus PrinterWrite(std::string_view) override {
    return screen::PrinterStatus::Ok;
  }
  void End(const screen::TextScreen&) override {}

 private:
  std::optional<screen::KeyEvent> pending_;
};

}  // namespace tarbelo::testing
