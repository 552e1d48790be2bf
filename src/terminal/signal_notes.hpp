// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run's signal handlers: they only take note and wake the event loop through a self-pipe;
// the run acts on the notes between its steps and in its one wait. Crashes are the exception:
// their handler is the emergency restore (emergency_restore.hpp).

namespace tarbelo::terminal::signals {

enum Note : unsigned {
  kResize = 1u << 0,     // SIGWINCH
  kSuspend = 1u << 1,    // SIGTSTP
  kContinue = 1u << 2,   // SIGCONT
  kTerminate = 1u << 3,  // SIGTERM, SIGHUP, SIGINT and every other signal that ends a process
};

struct Notes {
  unsigned bits = 0;
  int terminate_signal = 0;  // the first terminating signal that came
};

// Installs the handlers (a terminating or suspending signal that was ignored when the program
// started stays ignored), and ignores SIGXFSZ. Returns the read end of the self-pipe, which
// becomes readable when a note is waiting, or -1. Installing again returns the same pipe.
int Install();
// The read end of the self-pipe, or -1 before Install.
int WakeFd();
// Puts the original dispositions back. `at_exit`: the process is about to end, and every handler
// stays, noting only, until it has: the settings just handed back turn keys typed ahead of the
// end into SIGINT, SIGQUIT and SIGTSTP, which must not kill or stop it on its way out (and the
// crash handlers, disarmed by then, just let a crash take its course).
void Uninstall(bool at_exit = false);

// Whether any note is waiting: one memory load, cheap enough for every script step.
bool AnyPending();
// The notes since the last call; drains the self-pipe first, then takes the notes. A signal
// between the two leaves a byte in the pipe with its note already taken: whoever waits on the
// pipe drains it whenever it is readable.
Notes Take();
// The two halves of Take.
void DrainWake();
Notes TakeNotes();
// A terminating signal has come and is not yet taken.
bool TerminatePending();
// Notes `signal` again, as if it had just come: the run's last writes, which it ends, still
// end at once if they cannot go on.
void NoteAgain(int signal);
// Ends the run at once for a terminating signal that came while a write could not go on: the
// emergency restore hands the terminal back without waiting for it, then the signal takes its
// course.
[[noreturn]] void EndNow();
// Ends the process by `signal` with its default action; exits with 128 + signal if it survives.
[[noreturn]] void DieBy(int signal);

}  // namespace tarbelo::terminal::signals
