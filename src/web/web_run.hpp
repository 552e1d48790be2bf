// SPDX-License-Identifier: GPL-3.0-or-later
// One run of the issue in the browser: the script, the screen services over the web console, and
// the engine, driven step by step from the page's calls.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/engine.hpp"
#include "web/web_console.hpp"

namespace tarbelo::web {

enum class WaitKind : std::int32_t { Key = 0, Time = 1, Stdin = 2, End = 3 };

class WebRun final : private engine::EngineObserver {
 public:
  explicit WebRun(const engine::Script& script);
  WebRun(const WebRun&) = delete;
  WebRun& operator=(const WebRun&) = delete;

  // Page time is in milliseconds on the page's own clock; the run's clock starts at Start and
  // never runs backwards, whatever the page passes.
  void Start(double now_ms);
  // Goes on with the run until it must wait again.
  void Resume(double now_ms);

  WebConsole& Console() { return console_; }
  WaitKind Waiting() const { return waiting_; }
  double DeadlineMs() const { return deadline_ms_; }
  int ExitStatus() const { return exit_status_; }
  engine::EntryPoint CurrentScreen() const { return screen_; }
  // How many times a screen has been entered since the start, re-entries included.
  std::uint32_t ScreensEntered() const { return screens_entered_; }
  const screen::KeyTraps& Traps() const { return services_.Traps(); }
  // Held by the pause, which only a key that ends it lets go; never once the run has ended.
  bool Paused() const { return waiting_ != WaitKind::End && services_.Paused(); }
  // The run has ended, or its end has begun: an error report waits for its key.
  bool Ending() const { return waiting_ == WaitKind::End || services_.Outcome().has_value(); }
  // Echoing to the printer; an error stop turns it off.
  bool PrinterEcho() const { return services_.PrinterEcho(); }

 private:
  void OnEnter(engine::EntryPoint screen) override {
    screen_ = screen;
    ++screens_entered_;
    console_.ReleaseNextKey();
  }

  const engine::Script& script_;
  WebConsole console_;
  screen::ScreenServices services_{console_};
  engine::Engine engine_{script_, services_};
  double start_ms_ = 0;
  double latest_ms_ = 0;  // the latest time the page passed
  WaitKind waiting_ = WaitKind::Key;
  double deadline_ms_ = 0;
  int exit_status_ = 0;
  engine::EntryPoint screen_ = 0;
  std::uint32_t screens_entered_ = 0;
};

}  // namespace tarbelo::web
