// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The transcript: when standard output is not the terminal, the printed text goes there as a
// plain stream of lines, gathered between two waits and written at the wait.

#include <string>
#include <string_view>

#include "screen/text_screen.hpp"
#include "terminal/plain_stream.hpp"

namespace tarbelo::terminal {

class Transcript {
 public:
  Transcript(int fd, bool utf8);

  void Print(std::string_view cp437_text, screen::Terminator terminator);
  // The run ends: a line that was begun is ended.
  void Finish();
  // Writes what has gathered. False on a write error, which Error() then names (an errno): the
  // reader left (EPIPE) or the output cannot take the text (a full disk).
  bool Flush();
  int Error() const { return error_; }

 private:
  int fd_;
  PlainStream plain_;
  std::string pending_;
  int error_ = 0;
};

}  // namespace tarbelo::terminal
