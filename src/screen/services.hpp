#pragma once
// The screen services the script calls: the text screen, ReadKey, the key traps, PollEvents,
// SleepFor, the orderly end and the error stop, on top of a Console that brings key events and
// time. One thread runs it all; the key watcher runs whenever the script looks for events.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screen/console.hpp"
#include "screen/key_buffer.hpp"
#include "screen/key_traps.hpp"
#include "screen/key_watcher.hpp"
#include "screen/text_screen.hpp"

namespace tarbelo::screen {

// Where in the script a step stands, shown by the error report as XXXX:XXXX.
struct Location {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};

inline constexpr std::string_view kModuleName = "TARBELO ";  // eight characters
inline constexpr std::string_view kIllegalFunctionCall = "Illegal function call";

// Why the run is to end before the script ends it.
enum class Stop {
  None,
  EndOfInput,      // redirected standard input is used up: the run ends as by EndProgram
  NothingToWaitFor,  // a wait that nothing could ever end
  Fault,           // a device failed: the run ends by ErrorStop with FaultMessage()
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
  // Applies what the watcher noted; gives the target of a fired trap to transfer to.
  std::optional<EntryPoint> PollEvents();
  void SleepFor(std::int32_t seconds);
  // A wait loop found nothing to read: show the screen and wait for something to happen.
  void Idle();

  void EndProgram();
  void ErrorStop(std::string_view message, Location location);

  Stop StopRequested() const { return stop_; }
  std::string_view FaultMessage() const { return fault_message_; }
  bool Ended() const { return ended_; }

  const KeyTraps& Traps() const { return traps_; }
  const KeyBuffer& Buffer() const { return buffer_; }
  bool Paused() const { return watcher_.Paused(); }
  bool PrinterEcho() const { return printer_echo_; }

 private:
  void RunWatcher();
  std::optional<EntryPoint> PollNow();
  void ApplyNotes();
  bool WaitForever(bool want_stdin);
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
  int quiet_polls_ = 0;  // polls to skip: the console could not have a key event for them
  bool printer_echo_ = false;
  bool ended_ = false;
  Stop stop_ = Stop::None;
  std::string_view fault_message_;
};

}  // namespace tarbelo::screen
