// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/terminal_output.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "terminal/run_write.hpp"

namespace tarbelo::terminal {

namespace {

constexpr auto kWhole = static_cast<std::size_t>(-1);

// Bytes taken by one write that must not wait: 0 when the terminal is full, -1 on an error.
ssize_t WriteNow(int fd, std::string_view bytes) {
  // EINTR is retried; a full terminal gives 0, so the caller keeps every byte unsent.
  while (true) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
  }
}

}  // namespace

TerminalOutput::TerminalOutput(int fd) : fd_(fd) {
  if (fd < 0) return;
  char path[256];
  // When fd is not a terminal, own_fd_ stays -1 and Send writes the shared descriptor whole.
  if (ttyname_r(fd, path, sizeof path) != 0) return;
  own_fd_ = open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

TerminalOutput::~TerminalOutput() {
  if (own_fd_ >= 0) close(own_fd_);
}

void TerminalOutput::Lose() {
  // With fd_ at -1, Alive turns false and Send, Flush and Drain return at once; own_fd_ stays open
  // until the destructor.
  fd_ = -1;
  unsent_.clear();
}

void TerminalOutput::Send(std::string_view bytes) {
  if (fd_ < 0 || bytes.empty()) return;
  if (own_fd_ < 0) {
    if (WriteForRun(fd_, bytes, kWhole, -1).end != WriteEnd::Done) Lose();
    return;
  }
  // Older unsent bytes go first; if some still remain, the new ones queue behind them so the order
  // holds.
  Flush();
  if (!unsent_.empty()) {
    unsent_.append(bytes);
    return;
  }
  const ssize_t n = WriteNow(own_fd_, bytes);
  if (n < 0) {
    Lose();
    return;
  }
  // For 100 bytes of which the terminal takes 60, the last 40 stay in unsent_.
  unsent_.assign(bytes.substr(static_cast<std::size_t>(n)));
}

void TerminalOutput::Flush() {
  if (fd_ < 0 || unsent_.empty()) return;
  const ssize_t n = WriteNow(own_fd_, unsent_);
  if (n < 0) {
    Lose();
    return;
  }
  unsent_.erase(0, static_cast<std::size_t>(n));
}

void TerminalOutput::Drain() {
  if (fd_ < 0 || unsent_.empty()) return;
  const WriteResult result = WriteForRun(own_fd_, unsent_, kWhole, -1, true);
  // The unsent bytes are dropped whether or not the write finished; a failure also loses the
  // terminal.
  unsent_.clear();
  if (result.end != WriteEnd::Done) Lose();
}

}  // namespace tarbelo::terminal
