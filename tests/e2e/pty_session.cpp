// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/pty_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#ifndef TARBELO_BINARY
#error "TARBELO_BINARY must name the program under test"
#endif

namespace tarbelo::e2e {

namespace {

using std::chrono::milliseconds;

// The program this build made, or another named by TARBELO_E2E_PROGRAM: an older build, to see a
// new test fail on the fault it was written for.
const char* ProgramFile() {
  // An unset or empty TARBELO_E2E_PROGRAM both fall back to TARBELO_BINARY, so exporting an empty
  // value restores the default.
  const char* other = getenv("TARBELO_E2E_PROGRAM");
  return other != nullptr && *other != '\0' ? other : TARBELO_BINARY;
}
using Clock = std::chrono::steady_clock;

// The environment of a UTF-8 xterm-like terminal, whatever the test runner's is.
std::vector<std::string> ProgramEnvironment(const std::string& path = {}) {
  // These three are fixed so the program sees one terminal type and locale on every machine;
  // nothing else of the runner's environment is passed on. For PATH, a non-empty `path` wins, else
  // the runner's PATH is copied, and with neither the program runs with no PATH at all.
  std::vector<std::string> environment = {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "LANG=C.UTF-8"};
  if (!path.empty()) {
    environment.push_back("PATH=" + path);
  } else if (const char* inherited = getenv("PATH")) {
    environment.push_back(std::string("PATH=") + inherited);
  }
  return environment;
}

// The pointers aim into the strings' own buffers, so `strings` must outlive the result and must
// not be resized meanwhile. The trailing nullptr ends the array as execve requires.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Short writes and EINTR are retried until every byte is out. Any other error, or a zero-byte
// write, ends the loop silently with the rest unwritten. For example, EAGAIN on a non-blocking
// descriptor stops it, and the caller is never told.
void WriteAll(int fd, const void* data, std::size_t length) {
  const char* bytes = static_cast<const char*>(data);
  while (length > 0) {
    const ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Dispositions set to SIG_IGN and the blocked mask both survive execve. The constructor ignores
// SIGPIPE and the shell ignores the job-control signals, so without this the program would start
// with them ignored.
void ResetSignals() {
  for (const int s : {SIGTTOU, SIGTTIN, SIGTSTP, SIGINT, SIGQUIT, SIGHUP, SIGPIPE, SIGCHLD}) {
    signal(s, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

// The range picks the length. For example, U+00F1 is below 0x800, so it becomes 0xC0|(0xF1>>6) =
// 0xC3, then 0x80|(0xF1&0x3F) = 0xB1.
void AppendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

// Static callbacks that libvterm calls with the session as its user pointer; the friend
// declaration lets them reach master_ and cursor_visible_.
struct VTermHooks {
  // What the terminal answers (device attributes and the like) goes back to the program.
  static void Output(const char* bytes, size_t length, void* user) {
    // master_ is read on every call because HangUp sets it to -1; after a hangup libvterm's
    // replies are dropped.
    const int master = static_cast<PtySession*>(user)->master_;
    if (master >= 0) WriteAll(master, bytes, length);
  }
  // Only cursor visibility is recorded; 1 is returned for every property, tracked or not.
  static int TermProp(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE)
      static_cast<PtySession*>(user)->cursor_visible_ = value->boolean;
    return 1;
  }
};

namespace {
// Only the terminal-property slot is set and every other screen event is ignored, because the
// screen is read on demand through Row.
const VTermScreenCallbacks kScreenCallbacks = {nullptr, nullptr, nullptr, &VTermHooks::TermProp,
                                               nullptr, nullptr, nullptr, nullptr};
}  // namespace

// The order matters. The pseudo-terminal, the pipes and libvterm all exist before the fork, so the
// shell child inherits them. The constructor returns only once the shell's 'P' report has been
// taken, or after kPatience without one, in which case program_ stays -1.
PtySession::PtySession(SessionOptions options) : options_(options) {
  const int rows = options.rows;
  const int columns = options.columns;
  // Ignoring SIGPIPE is process-wide and lasts for every later test. A write to the master or the
  // command pipe after its reader is gone then fails with EPIPE, and WriteAll just stops, instead
  // of the signal ending the test binary.
  signal(SIGPIPE, SIG_IGN);  // our shell may be gone by the time we write to it
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  const std::string slave_name = ptsname(master_);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // Setting the size on the master before the slave is opened means the program's first
  // window-size query already gets rows×columns: 25×80 with the default options.
  ioctl(master_, TIOCSWINSZ, &size);
  slave_ = open(slave_name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  // Recorded before the program can change anything; this is the baseline the tests compare the
  // final settings against.
  tcgetattr(slave_, &settings_at_start_);

  // report_pipe carries fixed-size Report records from the shell to the test, and command_pipe
  // carries one byte per Continue the other way. Close-on-exec keeps both out of the program.
  int report_pipe[2];
  int command_pipe[2];
  if (pipe2(report_pipe, O_CLOEXEC) != 0 || pipe2(command_pipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("no pipe");
  }
  if (options_.stdout_pipe) {
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    // The size is a request: the result is not checked, and the kernel may round it up.
    if (options_.stdout_pipe_size > 0) fcntl(output[1], F_SETPIPE_SZ, options_.stdout_pipe_size);
    output_pipe_ = output[0];
    output_pipe_write_ = output[1];
  }
  vterm_ = vterm_new(rows, columns);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, &VTermHooks::Output, this);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  // A hard reset before any output, so the first bytes land on a blank screen in its default
  // state.
  vterm_screen_reset(screen_, 1);

  shell_ = fork();
  if (shell_ == 0) {
    close(report_pipe[0]);
    close(command_pipe[1]);
    // The child keeps the opposite ends of both pipes in the same members that the parent uses
    // below, so WriteAll(reports_) and read(commands_) in the shell need no other fields.
    reports_ = report_pipe[1];
    commands_ = command_pipe[0];
    RunShell(slave_name);
  }
  close(report_pipe[1]);
  close(command_pipe[0]);
  // With the parent's copy closed, only the program holds the write end of the output pipe, so its
  // reader sees end-of-file once the program's standard output goes away.
  if (output_pipe_write_ >= 0) close(output_pipe_write_);
  output_pipe_write_ = -1;
  reports_ = report_pipe[0];
  commands_ = command_pipe[1];
  // Non-blocking, so Pump's loop reads every whole record that is waiting and then stops on EAGAIN
  // instead of blocking.
  fcntl(reports_, F_SETFL, O_NONBLOCK);
  // The 'P' report stays in pending_ until TakeReport removes it just below.
  PumpUntil([&] { return !pending_.empty() && pending_.front().kind == 'P'; });
  if (const auto report = TakeReport('P')) program_ = report->value;
}

// The program's side of the terminal: standard descriptors, signals, and the options' twists.
void PtySession::StartProgram(int tty, char** argv, char** envp) {
  ResetSignals();
  const rlimit no_core{0, 0};  // crash cases must not leave core files behind
  setrlimit(RLIMIT_CORE, &no_core);
  // Soft and hard limits are set equal, so the program cannot raise them. For example, 1000 caps
  // each file it writes at 1000 bytes; zero or below keeps the inherited limit.
  if (options_.file_size_limit > 0) {
    const auto limit = static_cast<rlim_t>(options_.file_size_limit);
    const rlimit file_size{limit, limit};
    setrlimit(RLIMIT_FSIZE, &file_size);
  }
  // This is set after ResetSignals, so it is not undone, and an ignored disposition survives
  // execve.
  if (options_.ignore_hangup) signal(SIGHUP, SIG_IGN);
  // The flag belongs to the open file description, so the three standard descriptors duplicated
  // from `tty` below share it.
  if (options_.nonblocking_terminal) fcntl(tty, F_SETFL, fcntl(tty, F_GETFL) | O_NONBLOCK);
  dup2(tty, STDIN_FILENO);
  dup2(tty, STDOUT_FILENO);
  dup2(tty, STDERR_FILENO);
  // The terminal goes on all three first, then standard output alone is replaced, and a named file
  // wins over the pipe. The file is opened without O_CREAT, so it must already exist; otherwise
  // the program exits with 126.
  if (!options_.stdout_file.empty()) {
    const int file = open(options_.stdout_file.c_str(), O_WRONLY);
    if (file < 0) _exit(126);
    dup2(file, STDOUT_FILENO);
  } else if (output_pipe_write_ >= 0) {
    dup2(output_pipe_write_, STDOUT_FILENO);
  }
  // A `tty` that is already 0, 1 or 2 is kept, since closing it would undo one of the duplications
  // above.
  if (tty > STDERR_FILENO) close(tty);
  // execve returns only on failure. Exit code 127 then reaches the test as the program's wait
  // status through the shell's 'X' report.
  execve(ProgramFile(), argv, envp);
  _exit(127);
}

void PtySession::RunShell(const std::string& slave_name) {
  std::vector<std::string> environment = ProgramEnvironment(options_.path);
  std::vector<char*> envp = Pointers(environment);
  char program_name[] = "tarbelo";
  char* argv[] = {program_name, nullptr};
  // Close-on-exec does nothing here, and a master held open would keep the terminal alive.
  close(master_);
  close(slave_);
  if (output_pipe_ >= 0) close(output_pipe_);
  // Session-leader mode: an extra child starts a new session and opens the slave without O_NOCTTY,
  // taking it as its own controlling terminal. WaitForProgram never returns, so the shell never
  // reaches the job-control setup below and never does tcsetpgrp (tty is -1).
  if (options_.session_leader) {
    const pid_t program = fork();
    if (program == 0) {
      setsid();
      const int tty = open(slave_name.c_str(), O_RDWR);  // its controlling terminal
      if (tty < 0) _exit(126);
      StartProgram(tty, argv, envp.data());
    }
    WaitForProgram(program, -1);
  }
  // The shell leads a new session, and opening the slave without O_NOCTTY makes it the shell's
  // controlling terminal; the program then joins this session in a group of its own.
  setsid();
  const int tty = open(slave_name.c_str(), O_RDWR);  // our controlling terminal from now on
  if (tty < 0) _exit(126);
  // Like an interactive shell: job control signals are for the foreground job.
  for (const int s : {SIGTTOU, SIGTTIN, SIGTSTP, SIGINT, SIGQUIT, SIGHUP}) signal(s, SIG_IGN);
  const pid_t program = fork();
  if (program == 0) {
    // Child and shell both set the group and the foreground, so whichever runs first, the program
    // is in front before it execs or is waited on. The child inherited SIGTTOU ignored, which lets
    // tcsetpgrp from a background group succeed instead of stopping it.
    setpgid(0, 0);
    tcsetpgrp(tty, getpid());
    StartProgram(tty, argv, envp.data());
  }
  setpgid(program, program);
  tcsetpgrp(tty, program);
  WaitForProgram(program, tty);
}

// The protocol: one 'P' with the pid, then an 'S' per stop, each followed by a wait for a command
// byte, and finally one 'X' with the raw wait status. WUNTRACED is what makes stops visible here.
void PtySession::WaitForProgram(pid_t program, int tty) {
  Report report{'P', program};
  WriteAll(reports_, &report, sizeof report);
  while (true) {
    int status = 0;
    if (waitpid(program, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      // Any error but EINTR ends the shell with 125 and no 'X', so the test's WaitExit runs out of
      // patience.
      _exit(125);
    }
    if (WIFSTOPPED(status)) {
      // Taking the foreground back as an interactive shell does leaves the terminal settings
      // exactly as the program left them when it stopped.
      if (tty >= 0) tcsetpgrp(tty, getpgrp());
      report = {'S', WSTOPSIG(status)};
      WriteAll(reports_, &report, sizeof report);
      char command = 0;
      // Any single byte resumes the program. End-of-file, when the test has closed commands_,
      // kills the program and ends the shell with 124.
      if (read(commands_, &command, 1) != 1) {
        kill(program, SIGKILL);
        _exit(124);
      }
      if (tty >= 0) tcsetpgrp(tty, program);
      // The negative pid signals the whole group. In both modes the program leads its own group,
      // so its group id is its pid.
      kill(-program, SIGCONT);
      continue;
    }
    // Everything that is not a stop, whether a normal exit or death by a signal, is passed on raw,
    // and the shell then ends.
    report = {'X', status};
    WriteAll(reports_, &report, sizeof report);
    _exit(0);
  }
}

PtySession::~PtySession() {
  // A program whose 'X' was never taken is killed. Continue wakes a shell that may be blocked
  // reading a command after a stop, so it can reap the program and leave.
  if (!ended_ && program_ > 0) {
    kill(program_, SIGKILL);
    Continue();
  }
  if (commands_ >= 0) close(commands_);
  if (shell_ > 0) {
    // The shell leaves once the program is gone; never wait on it for long.
    for (int i = 0; i < 500 && waitpid(shell_, nullptr, WNOHANG) == 0; ++i) usleep(10'000);
    kill(shell_, SIGKILL);
    waitpid(shell_, nullptr, 0);
  }
  if (reports_ >= 0) close(reports_);
  CloseOutputPipe();
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
  // The screen obtained from the VTerm belongs to it and goes with vterm_free, so screen_ is not
  // freed separately.
  if (vterm_ != nullptr) vterm_free(vterm_);
}

void PtySession::CloseOutputPipe() {
  if (output_pipe_ >= 0) close(output_pipe_);
  // Resetting to -1 makes a second call, such as the destructor's after the test's, do nothing.
  output_pipe_ = -1;
}

void PtySession::Send(std::string_view bytes) {
  // Blocks until the terminal has taken every byte; after HangUp the bytes are dropped.
  if (master_ >= 0) WriteAll(master_, bytes.data(), bytes.size());
}

std::size_t PtySession::TypeAhead(std::string_view bytes) {
  if (master_ < 0) return 0;
  const int flags = fcntl(master_, F_GETFL);
  // O_NONBLOCK is set only for this one write, and the earlier flags are restored so Send and
  // libvterm's replies stay blocking. A full input queue makes write fail with EAGAIN, which
  // returns 0; a partial write returns its count.
  fcntl(master_, F_SETFL, flags | O_NONBLOCK);
  const ssize_t n = write(master_, bytes.data(), bytes.size());
  fcntl(master_, F_SETFL, flags);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

void PtySession::ShowOther(std::string_view bytes) {
  // Only libvterm sees these bytes: the program gets nothing, and Transcript does not grow.
  vterm_input_write(vterm_, bytes.data(), bytes.size());
}

void PtySession::FillOutput() {
  // slave_ was opened separately from the program's descriptors, so toggling O_NONBLOCK on it
  // leaves the program's own blocking mode alone.
  const int flags = fcntl(slave_, F_GETFL);
  fcntl(slave_, F_SETFL, flags | O_NONBLOCK);
  // NUL bytes fill the queue and show nothing. The kernel moves queued bytes on to the reading
  // side a little later, which frees room again: fill until a pause frees none.
  const std::vector<char> nothing(4096, '\0');
  while (true) {
    std::size_t taken = 0;
    ssize_t n = 0;
    // Each pass writes 4096-byte blocks until EAGAIN. For example, a pass that took 8192 bytes
    // waits 50 ms and tries again, and the first pass that takes nothing ends the loop.
    while ((n = write(slave_, nothing.data(), nothing.size())) > 0)
      taken += static_cast<std::size_t>(n);
    if (taken == 0) break;
    usleep(50'000);
  }
  fcntl(slave_, F_SETFL, flags);
}

void PtySession::HangUp() {
  // The shell closed its copy of the master, so this is the last one and the slave side sees the
  // hangup. With -1, poll ignores the entry, and Send, TypeAhead and Output skip it.
  close(master_);
  master_ = -1;
}

void PtySession::Pump(milliseconds at_most) {
  pollfd fds[2] = {{master_, POLLIN, 0}, {reports_, POLLIN, 0}};
  // A timeout or a poll error returns with nothing read. Each call reads at most 8192 terminal
  // bytes, but every whole report that is waiting.
  if (poll(fds, 2, static_cast<int>(at_most.count())) <= 0) return;
  if (master_ >= 0 && (fds[0].revents & POLLIN)) {
    char bytes[8192];
    const ssize_t n = read(master_, bytes, sizeof bytes);
    if (n > 0) {
      const std::size_t seen = transcript_.size();
      transcript_.append(bytes, static_cast<std::size_t>(n));
      // The flags reply must come before the device attributes, which libvterm sends at once.
      if (options_.kitty_terminal &&
          transcript_.find("\x1b[?u", seen > 3 ? seen - 3 : 0) != std::string::npos) {
        constexpr std::string_view kFlagsReply = "\x1b[?0u";  // no flags set yet
        WriteAll(master_, kFlagsReply.data(), kFlagsReply.size());
      }
      // The reply is written before libvterm sees the chunk because libvterm answers
      // device-attribute queries from inside vterm_input_write, through Output.
      vterm_input_write(vterm_, bytes, static_cast<size_t>(n));
    }
  }
  if (fds[1].revents & POLLIN) {
    Report report{};
    // A record is smaller than PIPE_BUF, so each write arrives whole. The loop stops on EAGAIN or
    // end-of-file.
    while (read(reports_, &report, sizeof report) == static_cast<ssize_t>(sizeof report)) {
      pending_.push_back(report);
    }
  }
}

bool PtySession::PumpUntil(const std::function<bool()>& done, milliseconds patience) {
  const auto until = Clock::now() + patience;
  // `done` is checked before each pump, so a condition that already holds returns at once without
  // reading. Each wait is capped at 50 ms, so `done` is rechecked at least that often; with 120 ms
  // left, for example, the pumps are 50, 50, then 20 ms.
  while (!done()) {
    const auto now = Clock::now();
    if (now >= until) return false;
    Pump(std::min(milliseconds(50), std::chrono::duration_cast<milliseconds>(until - now)));
  }
  return true;
}

void PtySession::PumpFor(milliseconds time) {
  // A predicate that never holds makes PumpUntil pump for the whole time.
  PumpUntil([] { return false; }, time);
}

bool PtySession::WaitForRow(int row, std::string_view text, milliseconds patience) {
  return PumpUntil([&] { return RowContains(row, text); }, patience);
}

std::string PtySession::Row(int row) const {
  int rows = 0;
  int columns = 0;
  vterm_get_size(vterm_, &rows, &columns);
  std::string text;
  // A row outside the screen, such as 0 or 26 on 25 rows, gives an empty string.
  if (row < 1 || row > rows) return text;
  std::size_t kept = 0;
  for (int column = 0; column < columns; ++column) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column}, &cell);
    if (cell.chars[0] == 0 || cell.chars[0] == ' ') {
      text.push_back(' ');
      continue;
    }
    // Combining characters stored in the same cell follow their base character.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
      AppendUtf8(text, cell.chars[i]);
    // `kept` is the length just after the last non-blank cell, so the resize below drops only
    // trailing blanks: cells "ab  c  " become "ab  c".
    kept = text.size();
  }
  text.resize(kept);
  return text;
}

int PtySession::CursorRow() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  // libvterm counts from 0; adding 1 matches Row's numbering from 1.
  return position.row + 1;
}

int PtySession::CursorColumn() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.col + 1;
}

void PtySession::Resize(int rows, int columns) {
  // libvterm is resized first, so whatever the program redraws after the signal is laid out at the
  // new size.
  vterm_set_size(vterm_, rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH to the foreground job
}

termios PtySession::Settings() const {
  termios settings{};
  // Read live from slave_, so it shows whatever the program last set, not a cached copy.
  tcgetattr(slave_, &settings);
  return settings;
}

std::optional<PtySession::Report> PtySession::TakeReport(char kind) {
  // The oldest report of that kind is removed and the rest keep their order: with pending P, S, S,
  // taking 'S' leaves P, S.
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    if (it->kind == kind) {
      const Report report = *it;
      pending_.erase(it);
      return report;
    }
  }
  return std::nullopt;
}

bool PtySession::WaitStopped(milliseconds patience) {
  PumpUntil(
      [&] {
        for (const auto& report : pending_) {
          if (report.kind == 'S') return true;
        }
        return false;
      },
      patience);
  // The answer comes from TakeReport, so a stop report that is already pending counts even when
  // patience ran out. Each call consumes one 'S'.
  return TakeReport('S').has_value();
}

void PtySession::Continue() {
  // The shell accepts any byte. If no stop is waiting, the byte stays in the pipe and resumes the
  // next stop at once.
  if (commands_ < 0) return;
  const char command = 'C';
  WriteAll(commands_, &command, 1);
}

std::optional<int> PtySession::WaitExit(milliseconds patience) {
  PumpUntil(
      [&] {
        for (const auto& report : pending_) {
          if (report.kind == 'X') return true;
        }
        return false;
      },
      patience);
  const auto report = TakeReport('X');
  if (!report) return std::nullopt;
  // Once set, the destructor no longer kills program_, a pid that has already been reaped.
  ended_ = true;
  PumpFor(milliseconds(50));  // the last bytes may trail the report
  return report->value;
}

bool SameSettings(const termios& a, const termios& b) {
  // Only the flags, the control characters and the two speeds are compared; any other field of
  // termios is ignored.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

std::string DescribeSettings(const termios& settings) {
  char text[256];
  // The flags are printed in octal with a leading 0; only these three control characters are
  // shown.
  std::snprintf(text, sizeof text,
                "iflag %#o oflag %#o cflag %#o lflag %#o VINTR %d VQUIT %d VMIN %d",
                settings.c_iflag, settings.c_oflag, settings.c_cflag, settings.c_lflag,
                settings.c_cc[VINTR], settings.c_cc[VQUIT], settings.c_cc[VMIN]);
  return text;
}

std::optional<int> RunRedirected(std::optional<std::string_view> input,
                                 const std::string& output_path, milliseconds patience) {
  signal(SIGPIPE, SIG_IGN);  // the program may end before taking all of its input
  int input_pipe[2];
  // A failure here returns nothing, just as a timeout does.
  if (pipe2(input_pipe, O_CLOEXEC) != 0) return std::nullopt;
  const int output = open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (output < 0) return std::nullopt;
  std::vector<std::string> environment = ProgramEnvironment();
  std::vector<char*> envp = Pointers(environment);
  char program_name[] = "tarbelo";
  char* argv[] = {program_name, nullptr};
  const pid_t program = fork();
  if (program == 0) {
    setsid();  // no controlling terminal: /dev/tty cannot be opened
    ResetSignals();
    // Standard error is discarded, so only standard output reaches the file.
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    dup2(output, STDOUT_FILENO);
    // With no value, descriptor 0 is left closed. An empty string still gives a pipe, which
    // reaches end-of-file at once.
    if (input) {
      dup2(input_pipe[0], STDIN_FILENO);
    } else {
      close(STDIN_FILENO);
    }
    execve(ProgramFile(), argv, envp.data());
    _exit(127);
  }
  close(input_pipe[0]);
  close(output);
  // The whole input is written before any waiting; a program that has already exited makes the
  // write fail with EPIPE rather than raise a signal.
  if (input) WriteAll(input_pipe[1], input->data(), input->size());
  // Closing the write end is what gives the program end-of-file after its input.
  close(input_pipe[1]);
  const auto until = Clock::now() + patience;
  int status = 0;
  // Checks every 10 ms. At the deadline the program is killed and reaped, and nothing is returned.
  while (waitpid(program, &status, WNOHANG) == 0) {
    if (Clock::now() >= until) {
      kill(program, SIGKILL);
      waitpid(program, nullptr, 0);
      return std::nullopt;
    }
    usleep(10'000);
  }
  return status;
}

}  // namespace tarbelo::e2e
