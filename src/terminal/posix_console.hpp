#pragma once
// The Console on a real POSIX terminal: raw key input through the key decoder, diff rendering of
// the screen on every wait, and the terminal handed back intact on every way out.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screen/console.hpp"
#include "screen/wait.hpp"
#include "terminal/key_decoder.hpp"
#include "terminal/plain_stream.hpp"
#include "terminal/printer.hpp"
#include "terminal/raw_mode.hpp"
#include "terminal/renderer.hpp"

namespace tarbelo::terminal {

class PosixConsole final : public screen::Console {
 public:
  PosixConsole();
  ~PosixConsole() override;
  PosixConsole(const PosixConsole&) = delete;
  PosixConsole& operator=(const PosixConsole&) = delete;

  std::optional<screen::KeyEvent> NextKeyEvent() override;
  std::chrono::nanoseconds Now() override;
  bool KeyEventsCanArrive() const override { return keys_alive_; }
  void Present(const screen::TextScreen& screen) override;
  bool StdinIsConsole() const override { return stdin_tty_; }
  bool StdoutIsConsole() const override { return stdout_tty_; }
  screen::StdinRead ReadStdinByte() override;
  void Printed(std::string_view text, screen::Terminator terminator) override;
  void Bell() override;
  screen::PrinterStatus PrinterWrite(std::string_view bytes) override;
  void End(const screen::TextScreen& screen) override;

  // Waits in one poll() until what the run waits for may have come: a key event (read and kept
  // for NextKeyEvent), the deadline, or standard input. Signals are handled meanwhile.
  void Await(const screen::Wait& wait);

 private:
  struct Setup {
    bool utf8 = false;
    bool stdin_tty = false;
    bool stdout_tty = false;
    int rows = screen::kRows;
    int columns = screen::kColumns;
  };
  static Setup Detect();
  explicit PosixConsole(const Setup& setup);

  std::int64_t NowNs() const;
  void Emit(std::string_view bytes);
  void FlushPlain();
  void TakeOver();
  void GiveBack(int row, int column);
  void ArmEmergencyRestore();
  void ReadSize();
  void HandleSignals();
  void Suspend();
  void Resume(bool after_own_stop);
  void ReadKeys();
  void KeysGone();
  void HandleReplies();
  std::int64_t PendingLimit() const;
  std::optional<screen::KeyEvent> NextDecoded();
  bool TakeQueued();

  bool stdin_tty_;
  bool stdout_tty_;
  int rows_;
  int columns_;

  int key_fd_ = -1;  // where keys come from: standard input or /dev/tty
  bool own_key_fd_ = false;
  bool keys_alive_ = false;
  bool out_alive_ = false;
  bool background_ = false;  // continued in the background: hands off the terminal
  bool taken_ = false;       // the terminal is in our settings
  bool ended_ = false;
  int wake_fd_ = -1;

  bool kitty_supported_ = false;
  bool kitty_pushed_ = false;
  bool queries_answered_ = false;
  bool sync_output_ = false;

  RawMode raw_;
  KeyDecoder decoder_;
  Renderer renderer_;
  PlainStream plain_;
  Printer printer_;
  std::string out_;
  std::string plain_out_;  // printed text for a redirected output, written when the script waits

  std::optional<screen::KeyEvent> queued_;
  int calls_until_check_ = 0;  // NextKeyEvent calls left before it looks at the clock again
  std::int64_t start_ns_ = 0;
  std::int64_t last_check_ns_ = 0;
  std::int64_t pending_since_ns_ = 0;

  const screen::TextScreen* last_screen_ = nullptr;
  int cursor_row_ = 1;
  int cursor_column_ = 1;

  std::array<char, 4096> stdin_buffer_{};
  std::size_t stdin_begin_ = 0;
  std::size_t stdin_end_ = 0;
  bool stdin_eof_ = false;
};

}  // namespace tarbelo::terminal
