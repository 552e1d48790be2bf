#pragma once
// The platform under the screen services: where key events, time and standard input come from,
// and where the screen is shown. The terminal implements it; tests use a scripted one.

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

  // The next key event that has arrived, if any. Never waits.
  virtual std::optional<KeyEvent> NextKeyEvent() = 0;
  // After NextKeyEvent found nothing: how many more calls would surely find nothing as well.
  // The poll after every script step skips that many; 0 has every poll ask.
  virtual int QuietCalls() const { return 0; }
  // Time since the run started.
  virtual std::chrono::nanoseconds Now() = 0;
  // Shows `screen`, then waits until a key event may have arrived (or a byte of redirected
  // standard input, when `want_stdin`), or until `deadline` has come. Returns false when no wait
  // could ever end: there is no deadline and nothing can arrive any more.
  virtual bool Wait(const TextScreen& screen, std::optional<std::chrono::nanoseconds> deadline,
                    bool want_stdin) = 0;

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
