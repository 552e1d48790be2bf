// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printer echo: what the screen prints also goes to the print spooler's `lp` command, which
// is started on the first byte and gets the text as UTF-8 through a pipe until the run ends.

#include <sys/types.h>

#include <string>
#include <string_view>
#include <utility>

#include "screen/console.hpp"

namespace tarbelo::terminal {

class Printer {
 public:
  // How long the printer may take no byte before it is "not ready", as a PC printer that does
  // not answer times out.
  static constexpr int kPatienceMilliseconds = 3000;

  // `command` is looked up on PATH; tests start something else in its place.
  explicit Printer(std::string command = "lp", int patience_ms = kPatienceMilliseconds)
      : command_(std::move(command)), patience_ms_(patience_ms) {}
  ~Printer() { Close(); }
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Code page 437 characters, with CR and LF as line ends. The text goes to the command a line
  // at a time. NotReady when the command could not be started or took no byte for the whole
  // patience, Failed when it stopped taking text; all stick. A terminating signal that comes
  // while the printer keeps us waiting ends the run there.
  screen::PrinterStatus Write(std::string_view cp437);
  // Ends the print job: sends what is left, closes the pipe and waits a little for the command.
  void Close();

 private:
  bool Start();
  screen::PrinterStatus Flush();

  std::string command_;
  int patience_ms_;
  int pipe_ = -1;
  pid_t child_ = -1;
  screen::PrinterStatus status_ = screen::PrinterStatus::Ok;
  std::string utf8_;
};

}  // namespace tarbelo::terminal
