// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the real program on a pseudo-terminal and keeps the terminal's screen with libvterm.
// A small job-control shell of our own sits between: it owns the terminal's session and puts the
// program in the foreground, so Ctrl+Z stops it as under an interactive shell.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace tarbelo::e2e {

// Generous: the machine running the tests may be busy.
inline constexpr std::chrono::milliseconds kPatience{15000};

struct SessionOptions {
  int rows = 25;
  int columns = 80;
  // Answer the kitty keyboard query as a terminal with the protocol does.
  bool kitty_terminal = false;
  // Start the program with SIGHUP ignored, as nohup does.
  bool ignore_hangup = false;
  // The program's PATH, when not the test runner's.
  std::string path;
  // Standard output goes to this file instead of the terminal (e.g. /dev/full).
  std::string stdout_file;
  // A positive size limits the files the program writes to so many bytes, as `ulimit -f` does.
  long file_size_limit = 0;
  // The terminal's descriptor is non-blocking, as another program sharing it may leave it.
  bool nonblocking_terminal = false;
  // Standard output goes into a pipe that the test reads (OutputPipe) or leaves alone; a
  // positive size shrinks the pipe to that many bytes.
  bool stdout_pipe = false;
  int stdout_pipe_size = 0;
  // No job control: the program leads its own session on the terminal, as after setsid or over
  // `ssh -t`; a stop it sends itself is discarded by the system.
  bool session_leader = false;
};

class PtySession {
 public:
  explicit PtySession(SessionOptions options = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Typing on the keyboard.
  void Send(std::string_view bytes);
  // Typing faster than the program reads: as many of `bytes` as the terminal takes now, without
  // waiting for room; returns how many it took.
  std::size_t TypeAhead(std::string_view bytes);
  // Reads what the program writes until `done` holds; false when patience ran out first.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds patience = kPatience);
  void PumpFor(std::chrono::milliseconds time);
  bool WaitForRow(int row, std::string_view text, std::chrono::milliseconds patience = kPatience);

  // Rows and columns from 1; a row as UTF-8 with trailing blanks dropped.
  std::string Row(int row) const;
  bool RowContains(int row, std::string_view text) const {
    return Row(row).find(text) != std::string::npos;
  }
  bool CursorVisible() const { return cursor_visible_; }
  int CursorRow() const;
  int CursorColumn() const;
  // Fills the terminal's output queue from another descriptor until it takes no more, as a
  // terminal that stopped reading leaves it; the next Pump empties it.
  void FillOutput();
  // Bytes shown as if someone else (the shell) wrote them.
  void ShowOther(std::string_view bytes);

  // Every byte the program wrote to the terminal.
  const std::string& Transcript() const { return transcript_; }
  // The terminal goes away, as when its window is closed or the connection drops.
  void HangUp();

  // The window changes size: the terminal tells the program with SIGWINCH.
  void Resize(int rows, int columns);

  termios Settings() const;
  const termios& SettingsAtStart() const { return settings_at_start_; }
  pid_t ProgramPid() const { return program_; }
  // The read end of the standard output pipe, or -1; closing it makes the reader leave.
  int OutputPipe() const { return output_pipe_; }
  void CloseOutputPipe();

  // The shell saw the program stop; it keeps the terminal until Continue.
  bool WaitStopped(std::chrono::milliseconds patience = kPatience);
  void Continue();
  // The program's wait status once it has ended.
  std::optional<int> WaitExit(std::chrono::milliseconds patience = kPatience);

 private:
  struct Report {
    char kind;  // 'P' the program's pid, 'S' stopped, 'X' ended with a wait status
    int value;
  };
  [[noreturn]] void RunShell(const std::string& slave_name);
  [[noreturn]] void StartProgram(int tty, char** argv, char** envp);
  [[noreturn]] void WaitForProgram(pid_t program, int tty);
  void Pump(std::chrono::milliseconds at_most);
  std::optional<Report> TakeReport(char kind);
  friend struct VTermHooks;

  SessionOptions options_;
  std::string transcript_;
  int master_ = -1;
  int slave_ = -1;  // held open to read the settings
  int reports_ = -1;
  int commands_ = -1;
  int output_pipe_ = -1;
  int output_pipe_write_ = -1;
  pid_t shell_ = -1;
  pid_t program_ = -1;
  bool ended_ = false;
  termios settings_at_start_{};
  std::deque<Report> pending_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  bool cursor_visible_ = true;
};

// Whether two sets of terminal settings are the same in every field a program may change.
bool SameSettings(const termios& a, const termios& b);
std::string DescribeSettings(const termios& settings);

// Runs the program with no terminal at all: `input` as standard input (empty: standard input
// closed), standard output into `output_path`. The wait status, or nothing when it did not end
// within `patience`.
std::optional<int> RunRedirected(std::optional<std::string_view> input,
                                 const std::string& output_path,
                                 std::chrono::milliseconds patience = kPatience);

}  // namespace tarbelo::e2e
