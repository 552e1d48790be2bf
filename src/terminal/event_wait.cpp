// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/event_wait.hpp"

#include <poll.h>
#include <unistd.h>

namespace tarbelo::terminal {

// Reads until read() returns 0 or fails, as a non-blocking descriptor does once it is empty.
void DrainWake(int fd) {
  if (fd < 0) return;
  char sink[64];
  while (read(fd, sink, sizeof sink) > 0) {
  }
}

Woke WaitOnce(const WaitSources& sources, int timeout_ms) {
  pollfd fds[4] = {{sources.wake, POLLIN, 0},
                   {sources.keys, POLLIN, 0},
                   {sources.input, POLLIN, 0},
                   {sources.output, POLLOUT, 0}};
  Woke woke;
  // poll() skips negative descriptors, so the array keeps its shape.
  if (poll(fds, 4, timeout_ms) <= 0) return woke;
  if (fds[0].revents != 0) {
    woke.wake = true;
    DrainWake(sources.wake);
  }
  // A hangup or error counts as readable, so that the read finds the end or the error.
  if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) woke.keys = true;
  if (fds[1].revents & POLLNVAL) woke.keys_gone = true;
  if (fds[2].revents & (POLLIN | POLLHUP | POLLERR)) woke.input = true;
  if (fds[2].revents & POLLNVAL) woke.input_gone = true;
  // Any event on the output counts: the next write names an error if there is one.
  if (fds[3].revents != 0) woke.output = true;
  return woke;
}

}  // namespace tarbelo::terminal
