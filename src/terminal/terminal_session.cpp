// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/terminal_session.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstddef>
#include <variant>

#include "terminal/emergency_restore.hpp"
#include "terminal/job_control.hpp"

namespace tarbelo::terminal {

namespace {

// Flags pushed when the terminal speaks the kitty keyboard protocol: disambiguate escape codes,
// report releases, report every key as an escape code.
constexpr std::string_view kKittyPush = "\x1b[>11u";
constexpr std::string_view kKittyPop = "\x1b[<1u";
constexpr std::string_view kKittyQuery = "\x1b[?u";
constexpr std::string_view kSyncQuery = "\x1b[?2026$p";
constexpr std::string_view kDeviceAttributesQuery = "\x1b[c";

}  // namespace

TerminalSession::TerminalSession(int tty_fd, int out_fd, bool utf8, bool linux_console)
    : output_(out_fd),
      stdout_tty_(out_fd >= 0),
      linux_console_(linux_console),
      size_fd_(out_fd >= 0 ? out_fd : tty_fd),
      tty_fd_(tty_fd),
      renderer_(utf8, screen::kRows, screen::kColumns) {
  out_.reserve(16384);
}

void TerminalSession::Start() {
  if (tty_fd_ >= 0) raw_.Save(tty_fd_);
  ReadSize();
  TakeOver();
  if (stdout_tty_ && raw_.Saved()) {
    // Asked without waiting; the answers come in among the keys, device attributes last.
    std::string queries(kKittyQuery);
    if (!linux_console_) queries += kSyncQuery;  // the console would print the "p"
    queries += kDeviceAttributesQuery;
    output_.Send(queries);
  } else {
    queries_answered_ = true;
  }
}

void TerminalSession::ReadSize() {
  winsize size{};
  if (size_fd_ >= 0 && ioctl(size_fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 &&
      size.ws_col > 0) {
    rows_ = size.ws_row;
    columns_ = size.ws_col;
  }
  renderer_.Resize(rows_, columns_);
}

void TerminalSession::TakeOver() {
  if (raw_.Saved()) raw_.Enter();
  if (stdout_tty_) {
    out_.assign(Renderer::HideCursor());
    if (kitty_supported_ && !kitty_pushed_) {
      out_ += kKittyPush;
      kitty_pushed_ = true;
    }
    output_.Send(out_);
  }
  taken_ = true;
  ArmEmergencyRestore();
}

void TerminalSession::GiveBack(int row, int column) {
  Release(row, column, false);
}

void TerminalSession::Release(int row, int column, bool for_stop) {
  if (!taken_) return;
  taken_ = false;
  // The emergency restore stays armed until the settings are back: a terminating signal that
  // comes while the bytes below cannot be written still hands the terminal back.
  if (stdout_tty_) {
    // The hand-back follows the last picture, which the terminal gets whole first.
    output_.Drain();
    out_.clear();
    if (waiting_picture_ != nullptr && !background_)
      renderer_.Frame(waiting_picture_->Cells(), out_);
    waiting_picture_ = nullptr;
    if (kitty_pushed_) out_ += kKittyPop;
    kitty_pushed_ = false;
    renderer_.Finish(row, column, out_);
    output_.Send(out_);
    output_.Drain();
  }
  if (for_stop) {
    raw_.RestoreWithoutSignals();
  } else {
    raw_.Restore();
  }
  signals::ClearEmergencyRestore();
}

void TerminalSession::ArmEmergencyRestore() {
  std::string bytes;
  if (stdout_tty_) {
    if (sync_output_) bytes += Renderer::SyncEnd();
    bytes += "\x1b[0m";
    if (kitty_pushed_) bytes += kKittyPop;
    bytes += Renderer::ShowCursor();
    bytes += "\r\n";
  }
  signals::SetEmergencyRestore(stdout_tty_ ? output_.NonBlockingFd() : -1, bytes,
                               raw_.Saved() ? raw_.Fd() : -1, &raw_.SavedSettings());
}

bool TerminalSession::Suspend() {
  if (!signals::StopCanHappen()) return false;
  // The shell gets the terminal as it was, with the cursor below the picture.
  Release(screen::kRows, 1, true);
  signals::StopSelf(raw_.Fd(), raw_.Saved() ? &raw_.SavedSettings() : nullptr);
  return true;
}

void TerminalSession::Resume(bool after_own_stop) {
  if (raw_.Saved()) {
    background_ = tcgetpgrp(raw_.Fd()) != getpgrp();
    // In the background the terminal belongs to someone else: wait for the next continue.
    if (background_) return;
    // The user may have changed the settings (stty) while we were stopped.
    if (after_own_stop || !taken_) raw_.Save(raw_.Fd());
  }
  TakeOver();
  ReadSize();
}

bool TerminalSession::OnReply(const TerminalReply& reply) {
  if (std::holds_alternative<KittyFlags>(reply)) {
    if (queries_answered_ || kitty_supported_) return false;
    kitty_supported_ = true;
    if (taken_) {
      output_.Send(kKittyPush);
      kitty_pushed_ = true;
      ArmEmergencyRestore();
    }
    return true;
  }
  if (const auto* sync = std::get_if<SyncOutputMode>(&reply)) {
    sync_output_ = sync->state >= 1 && sync->state <= 3;
    renderer_.SetSynchronized(sync_output_);
    ArmEmergencyRestore();
    return false;
  }
  queries_answered_ = true;
  return false;
}

void TerminalSession::Present(const screen::TextScreen& screen) {
  cursor_row_ = screen.CursorRow();
  cursor_column_ = screen.CursorColumn();
  if (!Shows()) return;
  output_.Flush();
  if (output_.Unsent()) {
    // A newer picture replaces one that never started: frames do not queue up.
    waiting_picture_ = &screen;
    return;
  }
  waiting_picture_ = nullptr;
  out_.clear();
  renderer_.Frame(screen.Cells(), out_);
  output_.Send(out_);
}

void TerminalSession::Writable() {
  output_.Flush();
  if (!output_.Unsent() && waiting_picture_ != nullptr) Present(*waiting_picture_);
}

void TerminalSession::Bell() {
  // A bell that the stalled terminal would ring late is left out.
  if (stdout_tty_ && taken_ && !output_.Unsent()) output_.Send("\a");
}

}  // namespace tarbelo::terminal
