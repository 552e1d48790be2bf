// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/services.hpp"

namespace tarbelo::screen {

namespace {

// Each failing status has its own message. Failed falls to the general one, and so does Ok, though
// both callers here check for Ok before calling.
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

// traps_ and buffer_ are declared before watcher_, so they already exist when the watcher takes
// references to them.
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

// Runs the watcher first so that keys which have arrived reach the buffer. An extended key with no
// character comes back as two bytes, zero then its scan code. An empty text means there was
// nothing to read.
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

// Notes are applied before TakeFired, so a trap pressed in this very batch can fire in this poll.
// Once a stop or an end is set, no trap fires.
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

// Pause is applied before its end, so a batch holding both leaves the watcher unpaused. Bit n of
// pressed_slots is slot n, so bits 1-31 of the 32 are used.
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

// Only the first end counts; later calls keep its outcome and do not end the console again.
void ScreenServices::EndProgram(RunEnd why) {
  if (outcome_) return;
  outcome_ = why;
  console_.End(screen_);
}

void ScreenServices::Print(std::string_view bytes) {
  screen_.PrintText(bytes, Terminator::Newline);
}

void ScreenServices::OnPrintText(std::string_view text, Terminator terminator) {
  console_.Printed(text, terminator);
}

void ScreenServices::OnGlyph(std::uint8_t code) {
  if (!printer_echo_ || stop_ != Stop::None) return;
  const char byte = static_cast<char>(code);
  const PrinterStatus status = console_.PrinterWrite(std::string_view(&byte, 1));
  // A failure stops all further echo, since both echo paths return once stop_ is set.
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
