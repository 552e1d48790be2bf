// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screen services the script calls: the text screen, ReadKey, the key traps, PollEvents,
// SleepFor, the orderly end and the error stop, on top of a Console that brings key events and
// time. One thread runs it all; the key watcher runs whenever the script looks for events.
// Nothing here blocks: a service that has to wait (SleepFor, the pause, a wait loop's rest, the
// error stop) starts its wait, and Continue() carries it on each time the run is resumed.
// services.cpp holds the keys, the polls, the end and the printer echo; waits.cpp the waits;
// error_stop.cpp the error stop.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screen/console.hpp"
#include "screen/key_buffer.hpp"
#include "screen/key_traps.hpp"
#include "screen/key_watcher.hpp"
#include "screen/text_screen.hpp"
#include "screen/wait.hpp"

namespace tarbelo::screen {

// Where in the script a step stands, shown by the error report as XXXX:XXXX.
struct Location {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};

inline constexpr std::string_view kModuleName = "TARBELO ";  // eight characters
inline constexpr std::string_view kIllegalFunctionCall = "Illegal function call";

// How a run ended.
enum class RunEnd { EndProgram, EndOfInput, ErrorStop };

// Why the run is to end before the script ends it.
enum class Stop {
  None,
  EndOfInput,        // redirected standard input is used up: the run ends as by EndProgram
  NothingToWaitFor,  // a wait that nothing could ever end
  Fault,             // a device failed: the run ends by ErrorStop with FaultMessage()
};

class ScreenServices : private ScreenObserver {
 public:
  explicit ScreenServices(Console& console, bool has_f11_f12 = true);
  ScreenServices(const ScreenServices&) = delete;
  ScreenServices& operator=(const ScreenServices&) = delete;

  TextScreen& Screen() { return screen_; }
  const TextScreen& Screen() const { return screen_; }

  // A text of 0, 1 or 2 characters; never waits.
  std::string ReadKey();
  [[nodiscard]] bool ArmKeyTrap(int slot) { return traps_.Arm(slot); }
  [[nodiscard]] bool BindKeyTrap(int slot, EntryPoint target) { return traps_.Bind(slot, target); }
  // Applies what the watcher noted; gives the target of a fired trap to transfer to. When the
  // notes start the pause, a wait is under way instead and the poll is to be asked again after it.
  std::optional<EntryPoint> PollEvents();
  // Starts the wait of SleepFor; Continue() carries it on.
  void SleepFor(std::int32_t seconds);
  // A wait loop found nothing to read: starts a rest until something may have arrived.
  void Rest();

  // Carries on the wait under way, if any: shows the screen and returns what the wait still
  // needs, or nothing once it is over (or when none was under way).
  std::optional<Wait> Continue();
  bool Waiting() const { return wait_ != Pending::None; }

  void EndProgram(RunEnd why = RunEnd::EndProgram);
  // Reports the error; on the console the report then waits for a key before the run ends.
  void ErrorStop(std::string_view message, Location location);

  Stop StopRequested() const { return stop_; }
  std::string_view FaultMessage() const { return fault_message_; }
  // How the run ended; set from the moment an end begins (the error stop still waits for its key).
  std::optional<RunEnd> Outcome() const { return outcome_; }

  const KeyTraps& Traps() const { return traps_; }
  const KeyBuffer& Buffer() const { return buffer_; }
  bool Paused() const { return watcher_.Paused(); }
  bool PrinterEcho() const { return printer_echo_; }

 private:
  enum class Pending { None, Sleep, Pause, Rest, RestForStdin, ErrorPause, ErrorKey };

  bool RunWatcher();
  void ApplyNotes();
  std::optional<Wait> ContinueSleep();
  std::optional<Wait> ContinuePause();
  std::optional<Wait> ContinueRest();
  std::optional<Wait> ContinueErrorStop();
  void Print(std::string_view bytes);

  // ScreenObserver
  void OnPrintText(std::string_view text, Terminator terminator) override;
  void OnGlyph(std::uint8_t code) override;
  void OnNewline() override;
  void OnBell() override;

  Console& console_;
  TextScreen screen_;
  KeyTraps traps_;
  KeyBuffer buffer_;
  KeyWatcher watcher_;
  bool printer_echo_ = false;
  Pending wait_ = Pending::None;
  std::uint64_t sleep_end_tick_ = 0;
  std::chrono::nanoseconds error_pause_end_{};
  std::optional<RunEnd> outcome_;
  bool rest_shown_ = false;
  Stop stop_ = Stop::None;
  std::string_view fault_message_;
};

}  // namespace tarbelo::screen
