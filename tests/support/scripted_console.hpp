// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A console for headless runs: key events come from a script of actions, each released when its
// trigger comes (the program waits, a screen is entered, a moment of virtual time); time is
// virtual and moves only while the program waits.

#include <chrono>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "screen/console.hpp"

namespace tarbelo::testing {

using screen::KeyEvent;
using namespace std::chrono_literals;

// Key events as a PC keyboard sends them.
KeyEvent Press(std::uint8_t scan, std::uint8_t character = 0, std::uint8_t modifiers = 0);
KeyEvent Release(std::uint8_t scan, std::uint8_t modifiers = 0);
KeyEvent FunctionKey(int n, std::uint8_t modifiers = 0);  // F1-F12
KeyEvent EscapeKey();
KeyEvent Letter(char c);

class ScriptedConsole : public screen::Console, public engine::EngineObserver {
 public:
  // Keys pressed once the program next waits (a wait loop found nothing, or a SleepFor).
  ScriptedConsole& WhenWaiting(std::vector<KeyEvent> events);
  ScriptedConsole& WhenWaiting(KeyEvent event) { return WhenWaiting(std::vector{event}); }
  // Keys pressed when `screen` is entered, after `polls` more looks for key events: that is,
  // while the screen is being drawn.
  ScriptedConsole& WhenEntering(engine::EntryPoint screen, std::vector<KeyEvent> events,
                                int polls = 0);
  // Keys pressed at a moment of virtual time (since the start of the run).
  ScriptedConsole& At(std::chrono::nanoseconds when, std::vector<KeyEvent> events);
  // Keys that were already typed before the program started.
  ScriptedConsole& TypedAhead(std::vector<KeyEvent> events);

  // Keys may come at any time, scripted or not: a wait for a key never ends by itself. For tests
  // that hand keys over between two resumes of the run.
  void KeepKeyboard() { keyboard_kept_ = true; }

  void AdvanceTo(std::chrono::nanoseconds when) { now_ = when; }
  void RedirectStdin(std::string bytes) { stdin_ = std::move(bytes); }
  // Redirected standard input whose writer is still there: once its bytes are read, more may
  // come, so it never ends.
  void KeepStdinOpen() { stdin_open_ = true; }
  void SetStdoutIsConsole(bool is_console) { stdout_is_console_ = is_console; }
  void SetPrinterStatus(screen::PrinterStatus status) { printer_status_ = status; }

  // screen::Console
  std::optional<KeyEvent> NextKeyEvent() override;
  std::chrono::nanoseconds Now() override { return now_; }
  bool KeyEventsCanArrive() const override;
  void Present(const screen::TextScreen& screen) override;
  bool StdinIsConsole() const override { return !stdin_.has_value(); }
  bool StdoutIsConsole() const override { return stdout_is_console_; }
  screen::StdinRead ReadStdinByte() override;
  void Printed(std::string_view text, screen::Terminator terminator) override;
  screen::PrinterStatus PrinterWrite(std::string_view bytes) override;
  void End(const screen::TextScreen& screen) override;

  // The platform's side: waits for `wait`, letting virtual time pass and releasing the keys
  // scripted for it.
  void Await(const screen::Wait& wait);
  // Runs the engine to its end, waiting for each wait it reports; gives how the run ended.
  std::optional<engine::RunEnd> RunToEnd(engine::Engine& engine);
  // Carries the services' wait under way to its end.
  void Settle(screen::ScreenServices& services);

  // engine::EngineObserver
  void OnEnter(engine::EntryPoint screen) override;

  // What happened.
  const std::vector<engine::EntryPoint>& Visited() const { return visited_; }
  bool Ended() const { return ended_; }
  int Waits() const { return waits_; }
  int Presents() const { return presents_; }
  const std::string& Transcript() const { return transcript_; }
  const std::string& PrinterOutput() const { return printer_; }
  bool ScriptDone() const { return actions_.empty(); }
  void KeepVisitLog(bool keep) { keep_visits_ = keep; }

 private:
  struct Action {
    enum class Trigger { Waiting, Entering, Time } trigger;
    std::vector<KeyEvent> events;
    engine::EntryPoint screen = 0;
    int polls = 0;
    std::chrono::nanoseconds when{};
  };
  void Release(Action& action);

  std::deque<Action> actions_;
  std::deque<KeyEvent> arrived_;
  std::chrono::nanoseconds now_{0};
  std::optional<engine::EntryPoint> current_screen_;
  int polls_since_entry_ = 0;
  std::optional<std::string> stdin_;
  std::size_t stdin_pos_ = 0;
  bool stdin_open_ = false;
  bool stdout_is_console_ = true;
  screen::PrinterStatus printer_status_ = screen::PrinterStatus::Ok;
  std::vector<engine::EntryPoint> visited_;
  bool keep_visits_ = true;
  bool keyboard_kept_ = false;
  bool ended_ = false;
  int waits_ = 0;
  int presents_ = 0;
  std::string transcript_;
  std::string printer_;
};

// A row of the screen as code page 437 bytes, and as UTF-8 for readable failures.
std::string RowBytes(const screen::CellGrid& cells, int row);
std::string RowUtf8(const screen::CellGrid& cells, int row);
std::string Utf8(std::string_view cp437);

}  // namespace tarbelo::testing

namespace tarbelo::screen {
// A wait as failures show it: "Time 5987000000 ns", "End 1".
void PrintTo(const Wait& wait, std::ostream* out);
}  // namespace tarbelo::screen
