// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/fd_writer.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace tarbelo::terminal {

WriteResult WriteWaiting(int fd, std::string_view bytes, const WritePolicy& policy) {
  WriteResult result;
  bool wait_first = !policy.write_first;
  while (result.written < bytes.size()) {
    if (wait_first) {
      pollfd fds[2] = {{fd, POLLOUT, 0}, {policy.wake_fd, POLLIN, 0}};
      const nfds_t count = policy.wake_fd >= 0 ? 2 : 1;
      const int ready = poll(fds, count, policy.patience_ms < 0 ? -1 : policy.patience_ms);
      if (ready < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        result.end = WriteEnd::Failed;
        result.error = errno;
        return result;
      }
      if (ready == 0) {
        result.end = WriteEnd::TimedOut;
        return result;
      }
      // An output that takes bytes gets them first: a wake only ends a wait that is stuck.
      if (fds[0].revents == 0) {
        result.end = WriteEnd::Woken;
        return result;
      }
      if (fds[0].revents & POLLNVAL) {
        result.end = WriteEnd::Failed;
        result.error = EBADF;
        return result;
      }
    }
    // Writable, or an error or hangup that the write itself names (EPIPE, EIO).
    std::size_t size = bytes.size() - result.written;
    if (size > policy.chunk) size = policy.chunk;
    const ssize_t n = write(fd, bytes.data() + result.written, size);
    if (n > 0) {
      result.written += static_cast<std::size_t>(n);
      wait_first = !policy.write_first;
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      wait_first = true;  // full: now the wait, which a wake can end
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    result.end = WriteEnd::Failed;
    result.error = n < 0 ? errno : EIO;
    return result;
  }
  return result;
}

}  // namespace tarbelo::terminal
