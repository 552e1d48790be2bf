// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place the run sleeps: a single poll() over the wake descriptor of the signal
// handlers, the key input, redirected standard input and the terminal's output while it holds
// unsent bytes, with a time limit.

namespace tarbelo::terminal {

// Descriptors to watch; -1 leaves one out.
struct WaitSources {
  int wake = -1;
  int keys = -1;
  int input = -1;
  int output = -1;  // watched for room to write
};

// What ended the wait; all false when the time ran out.
struct Woke {
  bool wake = false;        // a signal handler took note of something
  bool keys = false;        // key bytes (or their end) can be read
  bool keys_gone = false;   // the key descriptor is not usable any more
  bool input = false;       // standard input has a byte or its end
  bool input_gone = false;  // standard input is not usable any more
  bool output = false;      // the output takes bytes again (or a write would name its error)
};

// Waits until one of `sources` is ready or `timeout_ms` has passed (negative: no limit).
// A readable wake descriptor is drained here, whatever brought its bytes: a byte left there
// would end every later wait at once.
Woke WaitOnce(const WaitSources& sources, int timeout_ms);

// Reads the wake descriptor empty; it is non-blocking.
void DrainWake(int fd);

}  // namespace tarbelo::terminal
