// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/services.hpp"

#include "screen/number_text.hpp"
#include "screen/tick_clock.hpp"

namespace tarbelo::screen {

namespace {

constexpr std::chrono::milliseconds kErrorStopPause{300};

std::string_view PrinterFault(PrinterStatus status) {
  switch (status) {
    case PrinterStatus::NotReady:
      return "Device timeout";
    case PrinterStatus::OutOfPaper:
      return "Out of paper";
    case PrinterStatus::Fault:
      return "Device fault";
    case PrinterStatus::Failed:
    case PrinterStatus::Ok:
      break;
  }
  return "Device I/O error";
}

}  // namespace

ScreenServices::ScreenServices(Console& console, bool has_f11_f12)
    : console_(console), traps_(has_f11_f12), watcher_(traps_, buffer_) {
  screen_.SetObserver(this);
}

bool ScreenServices::RunWatcher() {
  bool watched = false;
  while (const auto event = console_.NextKeyEvent()) {
    watcher_.Watch(*event);
    watched = true;
  }
  return watched;
}

std::string ScreenServices::ReadKey() {
  RunWatcher();
  if (!console_.StdinIsConsole()) {
    // Redirected standard input: its bytes one by one, and its end ends the run.
    const StdinRead read = console_.ReadStdinByte();
    if (read.kind == StdinRead::Kind::Byte) return std::string(1, static_cast<char>(read.byte));
    if (read.kind == StdinRead::Kind::End) stop_ = Stop::EndOfInput;
    return {};
  }
  while (const auto key = buffer_.Pop()) {
    if (key->empty) continue;  // what Ctrl+Break leaves
    if (key->character != 0) return std::string(1, static_cast<char>(key->character));
    return std::string{'\0', static_cast<char>(key->scan)};
  }
  return {};
}

std::optional<EntryPoint> ScreenServices::PollEvents() {
  RunWatcher();
  if (watcher_.HasNotes()) {
    ApplyNotes();
    // The script does not move while paused: the pause is a wait, and the poll comes after it.
    if (watcher_.Paused() && stop_ == Stop::None && !outcome_) {
      wait_ = Pending::Pause;
      return std::nullopt;
    }
  }
  if (outcome_ || stop_ != Stop::None) return std::nullopt;
  return traps_.TakeFired();
}

void ScreenServices::ApplyNotes() {
  const WatcherNotes notes = watcher_.TakeNotes();
  if (notes.toggle_printer_echo) {
    printer_echo_ = !printer_echo_;
    screen_.SetGlyphEcho(printer_echo_);
  }
  for (int slot = 1; slot <= kTrapSlots; ++slot) {
    if (notes.pressed_slots & (1u << slot)) traps_.ApplyPress(slot);
  }
  if (notes.pause_request) watcher_.SetPaused(true);
  if (notes.end_pause_request) watcher_.SetPaused(false);
}

void ScreenServices::SleepFor(std::int32_t seconds) {
  RunWatcher();  // keys that came before the wait do not end it
  const auto ticks = SleepTicks(seconds);
  SleepState& sleep = watcher_.Sleep();
  sleep.sleeping = true;
  sleep.timed = ticks.has_value();
  sleep_end_tick_ = TicksAt(console_.Now()) + ticks.value_or(0);
  wait_ = Pending::Sleep;
}

void ScreenServices::Rest() {
  wait_ = console_.StdinIsConsole() ? Pending::Rest : Pending::RestForStdin;
  rest_shown_ = false;
}

std::optional<Wait> ScreenServices::Continue() {
  std::optional<Wait> wait;
  switch (wait_) {
    case Pending::None:
      return std::nullopt;
    case Pending::Sleep:
      wait = ContinueSleep();
      break;
    case Pending::Pause:
      wait = ContinuePause();
      break;
    case Pending::Rest:
    case Pending::RestForStdin:
      wait = ContinueRest();
      break;
    case Pending::ErrorPause:
    case Pending::ErrorKey:
      wait = ContinueErrorStop();
      break;
  }
  if (wait) {
    console_.Present(screen_);
  } else {
    wait_ = Pending::None;
  }
  return wait;
}

std::optional<Wait> ScreenServices::ContinueSleep() {
  RunWatcher();
  SleepState& sleep = watcher_.Sleep();
  if (sleep.sleeping) {
    if (sleep.timed && TicksAt(console_.Now()) < sleep_end_tick_) {
      return Wait{Wait::Kind::Time, TickTime(sleep_end_tick_)};
    }
    // With no keyboard at all an untimed wait could never end, so it ends at once.
    if (!sleep.timed && console_.KeyEventsCanArrive()) return Wait{Wait::Kind::KeyEvent};
  }
  sleep = {};
  return std::nullopt;
}

std::optional<Wait> ScreenServices::ContinuePause() {
  RunWatcher();
  ApplyNotes();
  if (watcher_.Paused() && stop_ == Stop::None && console_.KeyEventsCanArrive()) {
    return Wait{Wait::Kind::KeyEvent};
  }
  return std::nullopt;
}

std::optional<Wait> ScreenServices::ContinueRest() {
  // Any key event may have left something for the wait loop to read or to act on.
  if (RunWatcher()) return std::nullopt;
  if (wait_ == Pending::RestForStdin) {
    // Standard input cannot be looked at without reading it: once resumed, the loop reads.
    if (rest_shown_) return std::nullopt;
    rest_shown_ = true;
    return Wait{Wait::Kind::StdinByte};
  }
  if (!console_.KeyEventsCanArrive()) {
    stop_ = Stop::NothingToWaitFor;
    return std::nullopt;
  }
  return Wait{Wait::Kind::KeyEvent};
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

void ScreenServices::EndProgram(RunEnd why) {
  if (outcome_) return;
  outcome_ = why;
  console_.End(screen_);
}

void ScreenServices::Print(std::string_view bytes) {
  screen_.PrintText(bytes, Terminator::Newline);
}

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

void ScreenServices::OnPrintText(std::string_view text, Terminator terminator) {
  console_.Printed(text, terminator);
}

void ScreenServices::OnGlyph(std::uint8_t code) {
  if (!printer_echo_ || stop_ != Stop::None) return;
  const char byte = static_cast<char>(code);
  const PrinterStatus status = console_.PrinterWrite(std::string_view(&byte, 1));
  if (status != PrinterStatus::Ok) {
    stop_ = Stop::Fault;
    fault_message_ = PrinterFault(status);
  }
}

void ScreenServices::OnNewline() {
  if (!printer_echo_ || stop_ != Stop::None) return;
  const PrinterStatus status = console_.PrinterWrite("\r\n");
  if (status != PrinterStatus::Ok) {
    stop_ = Stop::Fault;
    fault_message_ = PrinterFault(status);
  }
}

void ScreenServices::OnBell() {
  console_.Bell();
}

}  // namespace tarbelo::screen
