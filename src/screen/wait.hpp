// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a run that cannot go on by itself waits for. The platform waits for it and resumes the run.
// Each console waits for every kind: PosixConsole::Await (terminal), WebRun::Resume and
// web/tarbelo.js (browser), ScriptedConsole (tests). A new kind is added here and there; the
// services' own waits that use the kinds are in screen/waits.cpp.

#include <chrono>
#include <cstdint>

namespace tarbelo::screen {

struct Wait {
  enum class Kind : std::uint8_t {
    KeyEvent,   // the next key event
    Time,       // the next key event, or the moment `deadline` on the console clock
    StdinByte,  // the next key event, or a byte (or the end) of redirected standard input
    End,        // nothing ever again: the run is over and the program ends with `exit_status`
  };
  Kind kind = Kind::KeyEvent;
  std::chrono::nanoseconds deadline{};  // Time only: measured like Console::Now
  int exit_status = 0;                  // End only

  friend bool operator==(const Wait&, const Wait&) = default;
};

}  // namespace tarbelo::screen
