// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Redirected standard input, read a byte at a time without ever waiting: the script asks for
// one when it wants a key, and the event wait watches the descriptor in between.

#include <array>
#include <cstddef>

#include "screen/console.hpp"

namespace tarbelo::terminal {

class StdinReader {
 public:
  explicit StdinReader(int fd) : fd_(fd) {}

  // The next byte, NotYet when none has come, End once the input is used up or unusable.
  screen::StdinRead ReadByte();
  // A byte or the end can be had without waiting.
  bool Ready() const { return begin_ < end_ || eof_; }
  // The descriptor turned out unusable (closed under us): the input has ended.
  void MarkEnded() { eof_ = true; }
  int Fd() const { return fd_; }

 private:
  int fd_;
  std::array<char, 4096> buffer_{};
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;
};

}  // namespace tarbelo::terminal
