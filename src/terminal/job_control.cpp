// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/job_control.hpp"

#include <unistd.h>

#include <csignal>

#include "terminal/signal_notes.hpp"

namespace tarbelo::terminal::signals {

bool StopCanHappen() {
  // A session leader's stop would be discarded; anything less plain is tried, since a discarded
  // stop just returns.
  return getpgrp() != getsid(0);
}

void StopSelf(int tty_fd, const termios* settings) {
  sigset_t keys;
  sigemptyset(&keys);
  sigaddset(&keys, SIGINT);
  sigaddset(&keys, SIGQUIT);
  sigset_t before;
  sigprocmask(SIG_BLOCK, &keys, &before);
  if (tty_fd >= 0 && settings != nullptr) tcsetattr(tty_fd, TCSANOW, settings);

  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  struct sigaction mine {};
  sigaction(SIGTSTP, &fallback, &mine);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);  // an orphaned process group discards it, and the run goes on
  sigaction(SIGTSTP, &mine, nullptr);

  // The terminal made these from keys typed before the stop: they were keys of ours.
  siginfo_t info{};
  const timespec now{0, 0};
  while (true) {
    const int signal = sigtimedwait(&keys, &info, &now);
    if (signal <= 0) break;
    if (info.si_code == SI_USER || info.si_code == SI_QUEUE) NoteAgain(signal);
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace tarbelo::terminal::signals
