// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/terminal_output.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>

#include "terminal/run_write.hpp"

namespace tarbelo::terminal {

TerminalOutput::TerminalOutput(int fd) : fd_(fd) {
  if (fd < 0) return;
  char path[256];
  if (ttyname_r(fd, path, sizeof path) != 0) return;
  own_fd_ = open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

TerminalOutput::~TerminalOutput() {
  if (own_fd_ >= 0) close(own_fd_);
}

void TerminalOutput::Send(std::string_view bytes) {
  if (fd_ < 0 || bytes.empty()) return;
  const bool own = own_fd_ >= 0;
  const WriteResult result =
      WriteForRun(own ? own_fd_ : fd_, bytes, static_cast<std::size_t>(-1), -1, own);
  if (result.end != WriteEnd::Done) fd_ = -1;
}

}  // namespace tarbelo::terminal
