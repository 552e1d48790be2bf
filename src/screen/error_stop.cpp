// SPDX-License-Identifier: GPL-3.0-or-later
// The error stop: the report of a refused call or a failed device, then, on the console, a short
// pause that throws keys away and a wait for any key before the run ends.

#include "screen/number_text.hpp"
#include "screen/services.hpp"

namespace tarbelo::screen {

namespace {

constexpr std::chrono::milliseconds kErrorStopPause{300};

}  // namespace

void ScreenServices::ErrorStop(std::string_view message, Location location) {
  if (outcome_) return;
  outcome_ = RunEnd::ErrorStop;
  printer_echo_ = false;  // the report goes to the screen alone
  screen_.SetGlyphEcho(false);
  std::string report;
  report.append(message).append(" in module ").append(kModuleName);
  report.append(" at address ").append(HexWord(location.segment).View());
  report.append(":").append(HexWord(location.offset).View());
  Print("");
  Print(report);
  if (console_.StdinIsConsole() && console_.StdoutIsConsole()) {
    Print("");
    screen_.PrintText("Hit any key to return to system", Terminator::Semicolon);
    error_pause_end_ = console_.Now() + kErrorStopPause;
    wait_ = Pending::ErrorPause;
    return;
  }
  console_.End(screen_);
}

std::optional<Wait> ScreenServices::ContinueErrorStop() {
  RunWatcher();
  if (wait_ == Pending::ErrorPause) {
    // Keys typed on while the report appears are thrown away.
    if (console_.Now() < error_pause_end_) return Wait{Wait::Kind::Time, error_pause_end_};
    buffer_.Clear();
    wait_ = Pending::ErrorKey;
  }
  // The watcher still runs: a press of a watched key is taken and does not end this wait.
  if (buffer_.Empty() && console_.KeyEventsCanArrive()) return Wait{Wait::Kind::KeyEvent};
  buffer_.Pop();
  Print("");
  console_.End(screen_);
  return std::nullopt;
}

}  // namespace tarbelo::screen
