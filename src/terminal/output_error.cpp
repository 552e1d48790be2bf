// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/output_error.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <unistd.h>

namespace tarbelo::terminal {

void EndByOutputError(int error, bool sigpipe_default) {
  if (error == EPIPE && sigpipe_default) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(SIGPIPE, &fallback, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGPIPE);
  }
  const std::string message = std::string("tarbelo: standard output: ") + std::strerror(error) + "\n";
  [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, message.data(), message.size());
  _exit(1);
}

}  // namespace tarbelo::terminal
