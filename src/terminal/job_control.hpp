// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stop of Ctrl+Z, done by the run itself once the terminal is handed over.

#include <termios.h>

namespace tarbelo::terminal::signals {

// Whether a stop can happen at all: the system discards the stop of an orphaned process group
// (a program leading its own session, as after setsid or over `ssh -t`).
bool StopCanHappen();
// Puts `settings` back on `tty_fd` (unless -1) and stops the process as SIGTSTP would by
// default; returns once it is continued, or at once when the system discarded the stop. An
// interrupt or quit typed between the settings and the stop was meant as a key and is dropped;
// one sent by kill is noted as any terminating signal.
void StopSelf(int tty_fd, const termios* settings);

}  // namespace tarbelo::terminal::signals
