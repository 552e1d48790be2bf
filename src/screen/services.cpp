#include "screen/services.hpp"

#include <array>
#include <cstdio>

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

void ScreenServices::RunWatcher() {
  while (const auto event = console_.NextKeyEvent()) watcher_.Watch(*event);
  // Notes wait for the next poll, which must not be skipped.
  quiet_polls_ = watcher_.HasNotes() ? 0 : console_.QuietCalls();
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
  // This runs after every step of the script and almost always finds nothing; the console says
  // how many of these polls could not find a key event.
  if (quiet_polls_ > 0 && !traps_.AnyFired()) {
    --quiet_polls_;
    return std::nullopt;
  }
  return PollNow();
}

std::optional<EntryPoint> ScreenServices::PollNow() {
  RunWatcher();
  if (watcher_.HasNotes()) {
    ApplyNotes();
    // The script does not move while paused; new notes are applied as they come.
    while (watcher_.Paused() && stop_ == Stop::None) {
      if (!WaitForever(false)) break;
      RunWatcher();
      ApplyNotes();
    }
  }
  if (ended_ || stop_ != Stop::None) return std::nullopt;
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
  const std::uint64_t end_tick = TicksAt(console_.Now()) + ticks.value_or(0);
  while (true) {
    RunWatcher();
    if (!sleep.sleeping) break;
    std::optional<std::chrono::nanoseconds> deadline;
    if (sleep.timed) {
      if (TicksAt(console_.Now()) >= end_tick) break;
      deadline = TickTime(end_tick);
    }
    // With no keyboard at all an untimed wait could never end, so it ends at once.
    if (!console_.Wait(screen_, deadline, false) && !deadline) break;
  }
  sleep = {};
}

void ScreenServices::Idle() {
  if (!WaitForever(!console_.StdinIsConsole())) stop_ = Stop::NothingToWaitFor;
}

bool ScreenServices::WaitForever(bool want_stdin) {
  return console_.Wait(screen_, std::nullopt, want_stdin);
}

void ScreenServices::EndProgram() {
  if (ended_) return;
  ended_ = true;
  console_.End(screen_);
}

void ScreenServices::Print(std::string_view bytes) { screen_.PrintText(bytes, Terminator::Newline); }

void ScreenServices::ErrorStop(std::string_view message, Location location) {
  printer_echo_ = false;  // the report goes to the screen alone
  screen_.SetGlyphEcho(false);
  std::array<char, 16> address{};
  std::snprintf(address.data(), address.size(), "%04X:%04X", location.segment, location.offset);
  std::string report;
  report.append(message).append(" in module ").append(kModuleName);
  report.append(" at address ").append(address.data());
  Print("");
  Print(report);
  if (console_.StdinIsConsole() && console_.StdoutIsConsole()) {
    Print("");
    screen_.PrintText("Hit any key to return to system", Terminator::Semicolon);
    const auto until = console_.Now() + kErrorStopPause;
    while (console_.Now() < until && console_.Wait(screen_, until, false)) RunWatcher();
    RunWatcher();
    buffer_.Clear();
    // The watcher still runs: a press of a watched key is taken and does not end this wait.
    while (buffer_.Empty()) {
      if (!WaitForever(false)) break;
      RunWatcher();
    }
    buffer_.Pop();
    Print("");
  }
  EndProgram();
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

void ScreenServices::OnBell() { console_.Bell(); }

}  // namespace tarbelo::screen
