// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The terminal's line settings: saved once, switched to raw for key-by-key reading, and put back
// exactly as they were.

#include <termios.h>

namespace tarbelo::terminal {

// Raw settings derived from `saved`: no echo, no line editing, no flow control (Ctrl+S and
// Ctrl+Q arrive as keys), CR not turned into LF, output
// sent as it is. Signals stay on so Ctrl+Z
// still suspends, but the interrupt and quit characters are disabled: Ctrl+C and Ctrl+\ arrive
// as the bytes 3 and 28.
termios RawSettings(const termios& saved);

class RawMode {
 public:
  // Remembers the settings of `fd`; false when `fd` is not a terminal.
  bool Save(int fd);
  // Switches to raw settings; false when the terminal refused.
  bool Enter();
  // Puts the saved settings back for good; does nothing when nothing was saved. Keys typed for
  // the run and not read by it are discarded: the shell is not to take them as its input.
  void Restore();
  // The saved settings, except that keys make no signals yet: for the hand-over before a stop,
  // which puts the rest back only when it stops.
  void RestoreWithoutSignals();

  bool Saved() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  const termios& SavedSettings() const { return saved_; }

 private:
  // Puts `settings` in force, when a terminal was saved.
  // `when`: TCSADRAIN, or TCSAFLUSH to discard the unread input too.
  void Apply(const termios& settings, int when) const;
  int fd_ = -1;
  termios saved_{};
};

}  // namespace tarbelo::terminal
