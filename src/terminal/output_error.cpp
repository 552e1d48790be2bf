// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/output_error.hpp"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "terminal/signal_notes.hpp"

namespace tarbelo::terminal {

void EndByOutputError(int error, bool sigpipe_default) {
  // The reader left: the run ends as a filter's does, by the signal it was spared so far.
  if (error == EPIPE && sigpipe_default) signals::DieBy(SIGPIPE);
  const std::string message =
      std::string("tarbelo: standard output: ") + std::strerror(error) + "\n";
  [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, message.data(), message.size());
  _exit(1);
}

}  // namespace tarbelo::terminal
