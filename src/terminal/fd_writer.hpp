// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing to a descriptor that may stop taking bytes: a full pipe, a stalled terminal, a printer
// command that never reads. Every wait is a poll() that a wake descriptor also ends, so nothing
// that a signal has to say is ever stuck behind a write.

#include <cstddef>
#include <string_view>

namespace tarbelo::terminal {

enum class WriteEnd {
  Done,      // every byte was taken
  Woken,     // the descriptor took no byte, and the wake descriptor is readable (left as is)
  TimedOut,  // the reader took no byte for the whole patience
  Failed,    // a write error; `error` holds its errno
};

struct WriteResult {
  WriteEnd end = WriteEnd::Done;
  std::size_t written = 0;
  int error = 0;
};

struct WritePolicy {
  int wake_fd = -1;  // -1: nothing wakes the wait
  // How long the descriptor's reader may make no progress (a pipe: take no byte of it); negative:
  // for ever.
  int patience_ms = -1;
  // The most one write() is given. After poll() says a pipe is writable, a write of up to
  // PIPE_BUF bytes cannot block; a larger one may, with the signal that ought to end it already
  // taken.
  std::size_t chunk = static_cast<std::size_t>(-1);
  // The descriptor is non-blocking: each write is tried first, and poll() waits only when it took
  // nothing; one system call for a write that goes through instead of two.
  bool write_first = false;
};

// Writes `bytes` to `fd`, blocking or not: EINTR and EAGAIN are waits, not errors.
WriteResult WriteWaiting(int fd, std::string_view bytes, const WritePolicy& policy);

}  // namespace tarbelo::terminal
