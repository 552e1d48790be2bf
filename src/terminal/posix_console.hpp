// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Console on a real POSIX terminal: it puts together the terminal session (settings, picture,
// hand-back), the key input, redirected standard input, the transcript and the printer, and
// turns the signals the run gets into what they mean for them.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "screen/console.hpp"
#include "screen/wait.hpp"
#include "terminal/key_input.hpp"
#include "terminal/printer.hpp"
#include "terminal/stdin_reader.hpp"
#include "terminal/terminal_session.hpp"
#include "terminal/transcript.hpp"

namespace tarbelo::terminal {

// The descriptors and facts the process set-up found.
struct ConsoleSetup {
  bool utf8 = false;
  int stdin_fd = 0;
  int stdout_fd = 1;
  // Where keys come from: standard input when it is the terminal, else the controlling
  // terminal opened apart, or -1 when there is none.
  int key_fd = -1;
  bool linux_console = false;
  // SIGPIPE had its default action when the process started: a reader that leaves ends the
  // run by that signal, as it ends any filter.
  bool sigpipe_default = true;
};

class PosixConsole final : public screen::Console {
 public:
  explicit PosixConsole(const ConsoleSetup& setup);
  ~PosixConsole() override;
  PosixConsole(const PosixConsole&) = delete;
  PosixConsole& operator=(const PosixConsole&) = delete;

  std::optional<screen::KeyEvent> NextKeyEvent() override;
  std::chrono::nanoseconds Now() override;
  bool KeyEventsCanArrive() const override { return keys_.Alive(); }
  // The present step: the terminal is brought up to `screen`, and the transcript written.
  void Present(const screen::TextScreen& screen) override;
  bool StdinIsConsole() const override { return stdin_tty_; }
  bool StdoutIsConsole() const override { return stdout_tty_; }
  screen::StdinRead ReadStdinByte() override { return stdin_.ReadByte(); }
  void Printed(std::string_view text, screen::Terminator terminator) override;
  void Bell() override { session_.Bell(); }
  screen::PrinterStatus PrinterWrite(std::string_view bytes) override;
  void End(const screen::TextScreen& screen) override;

  // Waits in one poll() until what the run waits for may have come: a key event (read and kept
  // for NextKeyEvent), the deadline, or standard input. Signals are handled meanwhile, and the
  // last picture drawn again when a signal wants it; a terminal that stalled gets its unsent
  // bytes as it takes them. Returns at once when nothing can come.
  void Await(const screen::Wait& wait);

 private:
  // The terminal back as it was, the printer closed, the signals as they were (`at_exit`: but
  // for the interrupts, see signals::Uninstall).
  void HandBack(bool at_exit);
  std::int64_t NowNs() const;
  void HandleSignals(const screen::TextScreen* screen);
  [[noreturn]] void EndBySignal(int signal);
  void NoticeLostTerminal();
  void EndIfHungUp();
  void HandleReplies();
  void FlushTranscript();
  std::optional<screen::KeyEvent> NextDecoded();
  bool TakeQueued();

  bool stdin_tty_;
  bool stdout_tty_;
  bool keys_from_terminal_;
  bool sigpipe_default_;
  bool ended_ = false;
  int wake_fd_ = -1;

  TerminalSession session_;
  KeyInput keys_;
  StdinReader stdin_;
  Transcript transcript_;
  Printer printer_;

  std::optional<screen::KeyEvent> queued_;
  const screen::TextScreen* last_screen_ = nullptr;  // what Present showed last
  int calls_until_check_ = 0;  // NextKeyEvent calls left before it looks at the terminal again
  std::int64_t start_ns_ = 0;
};

}  // namespace tarbelo::terminal
