// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes the run sends to the terminal: the picture, the queries, the bell, the hand-back.

#include <string>
#include <string_view>

namespace tarbelo::terminal {

// Where the picture goes: standard output when it is the terminal. A write error (EIO after a
// hangup) means the terminal is gone; nothing more is sent.
//
// A terminal that stops reading holds nothing up: what it does not take now stays unsent, and
// the run's one wait watches for room (WaitFd) beside keys, signals and the clock.
class TerminalOutput {
 public:
  explicit TerminalOutput(int fd);
  ~TerminalOutput();
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;
  bool Alive() const { return fd_ >= 0; }

  // Writes what the terminal takes now and keeps the rest, after any bytes still unsent.
  void Send(std::string_view bytes);
  // Writes more of the unsent bytes, without waiting.
  void Flush();
  // Writes every unsent byte, waiting for the terminal as long as it takes; a terminating signal
  // still ends the run meanwhile. For the hand-back, which must reach the terminal whole.
  void Drain();
  bool Unsent() const { return !unsent_.empty(); }
  // The descriptor to wait on for room while bytes are unsent, else -1.
  int WaitFd() const { return unsent_.empty() || fd_ < 0 ? -1 : own_fd_; }
  // A descriptor whose writes never block, for the emergency restore; -1 when there is none.
  int NonBlockingFd() const { return own_fd_; }

 private:
  void Lose();

  int fd_;
  // The terminal opened again, non-blocking, for our writes alone: a write then never blocks and
  // needs no poll() before it, and the descriptor we share with others keeps its flags. -1 when
  // it could not be opened: the shared descriptor is then written whole, waiting when it must.
  int own_fd_ = -1;
  std::string unsent_;
};

}  // namespace tarbelo::terminal
