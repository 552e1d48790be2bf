// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes the run sends to the terminal: the picture, the queries, the bell, the hand-back.

#include <string_view>

namespace tarbelo::terminal {

// Where the picture goes: standard output when it is the terminal. A write error (EIO after a
// hangup) means the terminal is gone; nothing more is sent.
class TerminalOutput {
 public:
  explicit TerminalOutput(int fd);
  ~TerminalOutput();
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;
  bool Alive() const { return fd_ >= 0; }
  void Send(std::string_view bytes);

 private:
  int fd_;
  // The terminal opened again, non-blocking, for our writes alone: a write then never blocks and
  // needs no poll() before it, and the descriptor we share with others keeps its flags. -1 when
  // it could not be opened: the shared descriptor is written after a poll().
  int own_fd_ = -1;
};

}  // namespace tarbelo::terminal
