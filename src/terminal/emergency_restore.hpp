// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The terminal handed back from a signal handler: on a crash, and when a terminating signal comes
// while a write cannot go on. It never waits, since the terminal may be what stopped taking bytes.

#include <termios.h>

#include <string_view>

namespace tarbelo::terminal::signals {

// What the restore writes to `out_fd` and which settings it puts back on `tty_fd` (either may be
// -1). `out_fd` is to be non-blocking; the restore writes nothing to one that may block. The
// bytes are copied; at most 127 are kept.
void SetEmergencyRestore(int out_fd, std::string_view bytes, int tty_fd, const termios* saved);
void ClearEmergencyRestore();

// Writes what of the bytes the terminal takes at once, and puts the settings back; does nothing
// unless armed. Safe in a signal handler.
void RunEmergencyRestore();
// The handler of the crash signals: the restore, then the signal's default course.
void OnCrash(int signal);

}  // namespace tarbelo::terminal::signals
