// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/transcript.hpp"

#include <climits>

#include "terminal/run_write.hpp"

namespace tarbelo::terminal {

namespace {

StreamTerminator StreamTerminatorOf(screen::Terminator terminator) {
  switch (terminator) {
    case screen::Terminator::Semicolon:
      return StreamTerminator::Semicolon;
    case screen::Terminator::Comma:
      return StreamTerminator::Comma;
    case screen::Terminator::Newline:
      break;
  }
  return StreamTerminator::Newline;
}

}  // namespace

Transcript::Transcript(int fd, bool utf8) : fd_(fd), plain_(screen::kColumns, utf8) {}

void Transcript::Print(std::string_view cp437_text, screen::Terminator terminator) {
  plain_.Print(cp437_text, StreamTerminatorOf(terminator), pending_);
}

void Transcript::Finish() {
  if (plain_.Column() != 1) pending_ += "\n";
}

bool Transcript::Flush() {
  if (error_ != 0) return false;
  if (pending_.empty()) return true;
  // A pipe that its reader stopped emptying must not hold the run where no signal can end it.
  const WriteResult result = WriteForRun(fd_, pending_, PIPE_BUF, -1);
  pending_.clear();
  if (result.end == WriteEnd::Failed) error_ = result.error;
  return error_ == 0;
}

}  // namespace tarbelo::terminal
