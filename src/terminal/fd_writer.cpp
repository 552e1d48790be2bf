// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/fd_writer.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace tarbelo::terminal {

namespace {

std::int64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// The bytes `fd` holds that its reader has not taken yet, or -1 when it cannot say (not a pipe).
int Unread(int fd) {
  int bytes = 0;
  return ioctl(fd, FIONREAD, &bytes) == 0 ? bytes : -1;
}

// The patience counts from the reader's last progress, not from the last moment the descriptor
// was writable: a pipe is writable only once a whole page is free, which a reader taking a few
// hundred bytes at a time frees seldom. So the wait looks at what the pipe holds a few times per
// patience, and starts the patience anew whenever that went down.
class Patience {
 public:
  Patience(int fd, int patience_ms) : fd_(fd), patience_ms_(patience_ms) { Restart(); }
  void Restart() {
    if (patience_ms_ < 0) return;
    deadline_ms_ = NowMs() + patience_ms_;
    unread_ = Unread(fd_);
  }
  // How long the next poll() may wait: -1 for ever.
  int NextPollMs() const {
    if (patience_ms_ < 0) return -1;
    const std::int64_t left = std::max<std::int64_t>(deadline_ms_ - NowMs(), 0);
    const int slice = unread_ >= 0 ? std::max(patience_ms_ / 8, 10) : patience_ms_;
    return static_cast<int>(std::min<std::int64_t>(left, slice));
  }
  // A poll() ran out: false once the patience has, with no progress seen.
  bool StillPatient() {
    const int unread = Unread(fd_);
    if (unread >= 0 && unread_ >= 0 && unread < unread_) {
      Restart();
      return true;
    }
    return NowMs() < deadline_ms_;
  }

 private:
  int fd_;
  int patience_ms_;
  std::int64_t deadline_ms_ = 0;
  int unread_ = -1;
};

}  // namespace

WriteResult WriteWaiting(int fd, std::string_view bytes, const WritePolicy& policy) {
  WriteResult result;
  bool wait_first = !policy.write_first;
  Patience patience(fd, policy.patience_ms);
  while (result.written < bytes.size()) {
    if (wait_first) {
      pollfd fds[2] = {{fd, POLLOUT, 0}, {policy.wake_fd, POLLIN, 0}};
      const nfds_t count = policy.wake_fd >= 0 ? 2 : 1;
      const int ready = poll(fds, count, patience.NextPollMs());
      if (ready < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        result.end = WriteEnd::Failed;
        result.error = errno;
        return result;
      }
      if (ready == 0) {
        if (patience.StillPatient()) continue;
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
      patience.Restart();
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
