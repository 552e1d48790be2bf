// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The terminal while the run has it: its settings switched to raw and back, the picture drawn
// on it, the terminal's abilities asked for and used, and the terminal handed back intact on
// every way out: the end, a suspension, a crash.

#include <string>
#include <string_view>

#include "screen/text_screen.hpp"
#include "terminal/raw_mode.hpp"
#include "terminal/renderer.hpp"
#include "terminal/terminal_output.hpp"
#include "terminal/terminal_reply.hpp"

namespace tarbelo::terminal {

class TerminalSession {
 public:
  // `tty_fd`: the terminal whose settings change, -1 for none. `out_fd`: standard output when it
  // is that terminal, else -1. `linux_console`: TERM names the Linux console.
  TerminalSession(int tty_fd, int out_fd, bool utf8, bool linux_console);

  // Saves the settings, reads the size, takes the terminal over and asks what it can do; the
  // answers come back through OnReply.
  void Start();
  // Switches to raw settings and hides the cursor; arms the emergency restore.
  void TakeOver();
  // Puts the saved settings back and shows the cursor at `row`, `column`.
  void GiveBack(int row, int column);
  // The same, with the cursor where the last Present left it.
  void GiveBack() { GiveBack(cursor_row_, cursor_column_); }
  // Hands the terminal over for a stop by SIGTSTP and stops; returns once continued (or at once
  // if the system discarded the stop), and the terminal is then to be taken by Resume. False when
  // no stop can happen: the terminal is kept.
  bool Suspend();
  // Continued: takes the terminal again unless the run went on in the background. After a stop
  // of our own the settings are saved anew (the user may have run stty meanwhile).
  void Resume(bool after_own_stop);
  void ReadSize();

  // An answer to the queries of Start. Returns true when the kitty keyboard flags are now in
  // force, so the key decoder is to read keys their way.
  bool OnReply(const TerminalReply& reply);

  // Brings the terminal up to the screen's picture; remembers the cursor for GiveBack. While
  // the terminal has not taken the last frame whole, the picture waits for Writable, and only the
  // newest one is drawn then.
  void Present(const screen::TextScreen& screen);
  // The terminal may take bytes again: more of the unsent ones, then the picture that waited.
  void Writable();
  // The descriptor to wait on for room while bytes are unsent, else -1.
  int OutputWaitFd() const { return output_.WaitFd(); }
  void Bell();

  bool OutputAlive() const { return output_.Alive(); }
  bool Shows() const { return output_.Alive() && taken_ && !background_; }
  bool Background() const { return background_; }
  bool KittyPushed() const { return kitty_pushed_; }

 private:
  void ArmEmergencyRestore();
  void Release(int row, int column, bool for_stop);

  TerminalOutput output_;
  bool stdout_tty_;
  bool linux_console_;
  int size_fd_;
  int tty_fd_;
  int rows_ = screen::kRows;
  int columns_ = screen::kColumns;
  RawMode raw_;
  Renderer renderer_;
  std::string out_;
  const screen::TextScreen* waiting_picture_ = nullptr;  // presented while bytes were unsent

  bool background_ = false;  // continued in the background: hands off the terminal
  bool taken_ = false;       // the terminal is in our settings
  bool kitty_supported_ = false;
  bool kitty_pushed_ = false;
  bool queries_answered_ = false;
  bool sync_output_ = false;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
};

}  // namespace tarbelo::terminal
