// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The least console: it hands over one pending key event when asked and otherwise does nothing.
// Benchmarks and tests build on it where a scripted console would be too much. A key may always
// come, so the run waits for one instead of ending.

#include <optional>

#include "support/quiet_console.hpp"

namespace tarbelo::testing {

class StubConsole : public support::QuietConsole {
 public:
  void Press(const screen::KeyEvent& event) { pending_ = event; }

  std::optional<screen::KeyEvent> NextKeyEvent() override {
    auto event = pending_;
    pending_.reset();
    return event;
  }
  bool KeyEventsCanArrive() const override { return true; }

 private:
  std::optional<screen::KeyEvent> pending_;
};

}  // namespace tarbelo::testing
