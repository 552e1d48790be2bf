// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/scripted_console.hpp"

#include "screen/cp437.hpp"

namespace tarbelo::testing {

KeyEvent Press(std::uint8_t scan, std::uint8_t character, std::uint8_t modifiers) {
  return KeyEvent{scan, character, modifiers, true, false, false};
}

KeyEvent Release(std::uint8_t scan, std::uint8_t modifiers) {
  return KeyEvent{scan, 0, modifiers, false, false, false};
}

// F1-F10 count from kF1 and F11-F12 from kF11, so the two runs need not be adjacent: F12 is kF11 +
// 1.
KeyEvent FunctionKey(int n, std::uint8_t modifiers) {
  const auto scan =
      static_cast<std::uint8_t>(n <= 10 ? screen::scan::kF1 + n - 1 : screen::scan::kF11 + n - 11);
  return Press(scan, 0, modifiers);
}

KeyEvent EscapeKey() {
  return Press(screen::scan::kEscape, 27);
}

// Scan codes count up from 30 along kRow, so 'd' gets 32. Any other character gets 30, with its
// own character code.
KeyEvent Letter(char c) {
  // The home row is enough for the tests: a s d f g h j k l.
  constexpr std::string_view kRow = "asdfghjkl";
  const auto at = kRow.find(c);
  return Press(static_cast<std::uint8_t>(at == std::string_view::npos ? 30 : 30 + at),
               static_cast<std::uint8_t>(c));
}

// Actions queue in order, and only the front one is ever checked, so no action fires before those
// scripted earlier.
ScriptedConsole& ScriptedConsole::WhenWaiting(std::vector<KeyEvent> events) {
  actions_.push_back({Action::Trigger::Waiting, std::move(events)});
  return *this;
}

ScriptedConsole& ScriptedConsole::WhenEntering(engine::EntryPoint screen,
                                               std::vector<KeyEvent> events, int polls) {
  actions_.push_back({Action::Trigger::Entering, std::move(events), screen, polls});
  return *this;
}

ScriptedConsole& ScriptedConsole::At(std::chrono::nanoseconds when, std::vector<KeyEvent> events) {
  actions_.push_back({Action::Trigger::Time, std::move(events), 0, 0, when});
  return *this;
}

ScriptedConsole& ScriptedConsole::TypedAhead(std::vector<KeyEvent> events) {
  for (const auto& event : events) arrived_.push_back(event);
  return *this;
}

// Must be given the front action, which it pops.
void ScriptedConsole::Release(Action& action) {
  for (const auto& event : action.events) arrived_.push_back(event);
  actions_.pop_front();
}

// Each call counts a poll. An Entering action at the front fires once its screen is current and
// more than `polls` polls have passed. With polls 2 it fires on the third poll, and that poll
// returns the first released key.
std::optional<KeyEvent> ScriptedConsole::NextKeyEvent() {
  ++polls_since_entry_;
  if (!actions_.empty()) {
    Action& head = actions_.front();
    if (head.trigger == Action::Trigger::Entering && current_screen_ == head.screen &&
        polls_since_entry_ > head.polls) {
      Release(head);
    }
  }
  if (arrived_.empty()) return std::nullopt;
  const KeyEvent event = arrived_.front();
  arrived_.pop_front();
  return event;
}

bool ScriptedConsole::KeyEventsCanArrive() const {
  // A key scripted for entering a screen cannot come while the program waits.
  return keyboard_kept_ || !arrived_.empty() ||
         (!actions_.empty() && actions_.front().trigger != Action::Trigger::Entering);
}

void ScriptedConsole::Present(const screen::TextScreen&) {
  ++presents_;
}

// Returns at once while keys or stdin input remain (a byte, or an end still to report). Otherwise
// the front action decides. A Waiting action fires on any wait. A Time action fires if the wait
// has no deadline or its moment is not after the deadline, moving time forward to that moment but
// never back. If nothing is released, a timed wait jumps time to its deadline and a key wait
// leaves time alone. Entering actions never fire here.
void ScriptedConsole::Await(const screen::Wait& wait) {
  ++waits_;
  if (!arrived_.empty()) return;
  if (wait.kind == screen::Wait::Kind::StdinByte && stdin_ && stdin_pos_ <= stdin_->size()) return;
  std::optional<std::chrono::nanoseconds> deadline;
  if (wait.kind == screen::Wait::Kind::Time) deadline = wait.deadline;
  if (!actions_.empty()) {
    Action& head = actions_.front();
    if (head.trigger == Action::Trigger::Waiting) {
      Release(head);
      return;
    }
    if (head.trigger == Action::Trigger::Time && (!deadline || head.when <= *deadline)) {
      if (head.when > now_) now_ = head.when;
      Release(head);
      return;
    }
  }
  if (deadline && *deadline > now_) now_ = *deadline;
}

// Each Resume reports the next wait, and the End wait stops the loop before Await sees it.
std::optional<engine::RunEnd> ScriptedConsole::RunToEnd(engine::Engine& engine) {
  for (screen::Wait wait = engine.Resume(); wait.kind != screen::Wait::Kind::End;
       wait = engine.Resume()) {
    Await(wait);
  }
  return engine.Outcome();
}

void ScriptedConsole::Settle(screen::ScreenServices& services) {
  while (const auto wait = services.Continue()) Await(*wait);
}

// Kept-open input that is used up gives an empty read, not End. Otherwise End is reported whenever
// input is used up or absent. The position is then set past the size, so Await stops returning
// early.
screen::StdinRead ScriptedConsole::ReadStdinByte() {
  if (stdin_ && stdin_open_ && stdin_pos_ >= stdin_->size()) return {};
  if (!stdin_ || stdin_pos_ >= stdin_->size()) {
    stdin_pos_ = stdin_ ? stdin_->size() + 1 : 0;
    return {screen::StdinRead::Kind::End};
  }
  return {screen::StdinRead::Kind::Byte, static_cast<std::uint8_t>((*stdin_)[stdin_pos_++])};
}

// Kept only when output is redirected; a Newline terminator adds CR LF.
void ScriptedConsole::Printed(std::string_view text, screen::Terminator terminator) {
  if (stdout_is_console_) return;
  transcript_ += text;
  if (terminator == screen::Terminator::Newline) transcript_ += "\r\n";
}

screen::PrinterStatus ScriptedConsole::PrinterWrite(std::string_view bytes) {
  if (printer_status_ == screen::PrinterStatus::Ok) printer_ += bytes;
  return printer_status_;
}

void ScriptedConsole::End(const screen::TextScreen&) {
  ended_ = true;
}

// Restarts the poll count that WhenEntering actions are measured against.
void ScriptedConsole::OnEnter(engine::EntryPoint screen) {
  current_screen_ = screen;
  polls_since_entry_ = 0;
  if (keep_visits_) visited_.push_back(screen);
}

std::string RowBytes(const screen::CellGrid& cells, int row) {
  std::string bytes;
  for (int column = 1; column <= screen::kColumns; ++column) {
    bytes += static_cast<char>(cells.At(row, column).glyph);
  }
  return bytes;
}

// EncodeUtf8 fills buffer and returns how many bytes it used, at most four.
std::string Utf8(std::string_view cp437) {
  std::string out;
  char buffer[4];
  for (const char byte : cp437) {
    out.append(buffer, screen::EncodeUtf8(screen::kCp437ToUnicode[static_cast<std::uint8_t>(byte)],
                                          buffer));
  }
  return out;
}

std::string RowUtf8(const screen::CellGrid& cells, int row) {
  return Utf8(RowBytes(cells, row));
}

}  // namespace tarbelo::testing

namespace tarbelo::screen {

// googletest finds PrintTo by argument-dependent lookup, which is why it sits in the Wait's
// namespace.
void PrintTo(const Wait& wait, std::ostream* out) {
  switch (wait.kind) {
    case Wait::Kind::KeyEvent:
      *out << "KeyEvent";
      return;
    case Wait::Kind::Time:
      *out << "Time " << wait.deadline.count() << " ns";
      return;
    case Wait::Kind::StdinByte:
      *out << "StdinByte";
      return;
    case Wait::Kind::End:
      *out << "End " << wait.exit_status;
      return;
  }
}

}  // namespace tarbelo::screen
