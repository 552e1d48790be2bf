// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The platform under the screen services: where key events, time and standard input come from,
// and where the screen is shown. The terminal implements it; tests use a scripted one. It never
// waits: the run says what it waits for (screen::Wait) and the platform does the waiting.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "screen/key_event.hpp"
#include "screen/text_screen.hpp"

namespace tarbelo::screen {

struct StdinRead {
  enum class Kind { Byte, NotYet, End } kind = Kind::NotYet;
  std::uint8_t byte = 0;
};

enum class PrinterStatus { Ok, NotReady, OutOfPaper, Fault, Failed };

class Console {
 public:
  virtual ~Console() = default;

  // The next key event that has arrived, if any. Never waits. The run asks after every script
  // step; a platform for which looking costs may look less often, but hands over at once what it
  // has already taken in (what its own wait read, above all).
  virtual std::optional<KeyEvent> NextKeyEvent() = 0;
  // Time since the run started.
  virtual std::chrono::nanoseconds Now() = 0;
  // Whether a key event may still arrive; false once the keyboard is gone for good. A wait for a
  // key alone then ends at once instead of lasting forever.
  virtual bool KeyEventsCanArrive() const = 0;
  // Shows `screen`: the run calls it each time it stops to wait, and the picture stays until the
  // next call.
  virtual void Present(const TextScreen& screen) = 0;

  // Whether standard input and standard output are the console (the terminal itself).
  virtual bool StdinIsConsole() const = 0;
  virtual bool StdoutIsConsole() const = 0;
  // The next byte of standard input when it is not the console.
  virtual StdinRead ReadStdinByte() = 0;

  // Printed text, as a plain output stream shows it when standard output is not the console.
  virtual void Printed(std::string_view /*text*/, Terminator /*terminator*/) {}
  virtual void Bell() {}
  // The printer echo: characters and CR LF line ends for the printer.
  virtual PrinterStatus PrinterWrite(std::string_view bytes) = 0;

  // The run ends: the screen stays as it is, the cursor is shown at the screen's cursor.
  virtual void End(const TextScreen& screen) = 0;
};

}  // namespace tarbelo::screen
