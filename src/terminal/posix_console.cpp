#include "terminal/posix_console.hpp"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>
#include <utility>
#include <variant>

#include "terminal/signals.hpp"

namespace tarbelo::terminal {

namespace {

constexpr std::int64_t kMillisecond = 1'000'000;
// A lone ESC is the Escape key unless more follows this soon. Terminals send a key's sequence in
// one write, so a short wait is enough, and with the frame after it Escape stays within 25 ms.
constexpr std::int64_t kLoneEscapeWait = 20 * kMillisecond;
// A sequence split by a slow link gets longer before it is given up.
constexpr std::int64_t kPartialSequenceWait = 150 * kMillisecond;
// How often NextKeyEvent looks at the terminal, at most.
constexpr std::int64_t kKeyCheckInterval = kMillisecond;
constexpr int kCallsPerCheck = 64;

// Flags pushed when the terminal speaks the kitty keyboard protocol: disambiguate escape codes,
// report releases, report every key as an escape code.
constexpr std::string_view kKittyPush = "\x1b[>11u";
constexpr std::string_view kKittyPop = "\x1b[<1u";
constexpr std::string_view kKittyQuery = "\x1b[?u";
constexpr std::string_view kSyncQuery = "\x1b[?2026$p";
constexpr std::string_view kDeviceAttributesQuery = "\x1b[c";
constexpr std::string_view kSyncEnd = "\x1b[?2026l";
constexpr std::uint8_t kCtrlZ = 26;

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool LocaleIsUtf8() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

bool TermIsLinuxConsole() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::strncmp(term, "linux", 5) == 0;
}

// Whoever started us may have left standard input, output or error closed. The next file or
// pipe opened would take that number and be read as keys or written as the transcript; an open
// /dev/null holds the place instead, so a closed input reads as an empty one.
void HoldStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int held = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (held >= 0 && held != fd) close(held);  // a lower number was free after all
  }
}

screen::StdinRead NotYet() { return {screen::StdinRead::Kind::NotYet, 0}; }

StreamTerminator StreamTerminatorOf(screen::Terminator terminator) {
  switch (terminator) {
    case screen::Terminator::Semicolon:
      return StreamTerminator::Semicolon;
    case screen::Terminator::Comma:
      return StreamTerminator::Comma;
    case screen::Terminator::Newline:
      break;
  }
  return StreamTerminator::Newline;
}

}  // namespace

PosixConsole::Setup PosixConsole::Detect() {
  HoldStandardDescriptors();
  Setup setup;
  setup.utf8 = LocaleIsUtf8();
  setup.stdin_tty = isatty(STDIN_FILENO) == 1;
  setup.stdout_tty = isatty(STDOUT_FILENO) == 1;
  return setup;
}

PosixConsole::PosixConsole() : PosixConsole(Detect()) {}

PosixConsole::PosixConsole(const Setup& setup)
    : stdin_tty_(setup.stdin_tty),
      stdout_tty_(setup.stdout_tty),
      rows_(setup.rows),
      columns_(setup.columns),
      decoder_(setup.utf8),
      renderer_(setup.utf8, setup.rows, setup.columns),
      plain_(screen::kColumns, setup.utf8) {
  start_ns_ = NowNs();
  out_.reserve(16384);
  // Frames go out unmarked until the terminal says it knows synchronized updates.
  renderer_.SetSynchronized(false);
  if (stdin_tty_) {
    key_fd_ = STDIN_FILENO;
  } else {
    // Keys still come from the terminal when standard input is redirected.
    key_fd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    own_key_fd_ = key_fd_ >= 0;
  }
  keys_alive_ = key_fd_ >= 0;
  out_alive_ = stdout_tty_;
  wake_fd_ = signals::Install();
  if (keys_alive_) raw_.Save(key_fd_);
  ReadSize();
  TakeOver();
  if (stdout_tty_ && raw_.Saved()) {
    // Asked without waiting; the answers come in among the keys, device attributes last.
    std::string queries(kKittyQuery);
    if (!TermIsLinuxConsole()) queries += kSyncQuery;  // the console would print the "p"
    queries += kDeviceAttributesQuery;
    Emit(queries);
  } else {
    queries_answered_ = true;
  }
}

PosixConsole::~PosixConsole() {
  GiveBack(cursor_row_, cursor_column_);
  printer_.Close();
  signals::Uninstall();
  if (own_key_fd_) close(key_fd_);
}

std::int64_t PosixConsole::NowNs() const {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::chrono::nanoseconds PosixConsole::Now() {
  return std::chrono::nanoseconds(NowNs() - start_ns_);
}

void PosixConsole::Emit(std::string_view bytes) {
  if (!out_alive_ || bytes.empty()) return;
  if (!WriteAll(STDOUT_FILENO, bytes)) {
    // The terminal is gone (EIO, EPIPE): nothing more is shown and no key can come.
    out_alive_ = false;
    KeysGone();
  }
}

void PosixConsole::ReadSize() {
  winsize size{};
  const int fd = stdout_tty_ ? STDOUT_FILENO : key_fd_;
  if (fd >= 0 && ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows_ = size.ws_row;
    columns_ = size.ws_col;
  }
  renderer_.Resize(rows_, columns_);
}

void PosixConsole::TakeOver() {
  if (raw_.Saved()) raw_.Enter();
  if (stdout_tty_) {
    out_.assign(Renderer::HideCursor());
    if (kitty_supported_ && !kitty_pushed_) {
      out_ += kKittyPush;
      kitty_pushed_ = true;
    }
    Emit(out_);
  }
  taken_ = true;
  ArmEmergencyRestore();
}

void PosixConsole::GiveBack(int row, int column) {
  if (!taken_) return;
  taken_ = false;
  signals::ClearEmergencyRestore();
  if (stdout_tty_) {
    out_.clear();
    if (kitty_pushed_) out_ += kKittyPop;
    kitty_pushed_ = false;
    renderer_.Finish(row, column, out_);
    Emit(out_);
  }
  raw_.Restore();
}

void PosixConsole::ArmEmergencyRestore() {
  std::string bytes;
  if (stdout_tty_) {
    if (sync_output_) bytes += kSyncEnd;
    bytes += "\x1b[0m";
    if (kitty_pushed_) bytes += kKittyPop;
    bytes += "\x1b[?25h\r\n";
  }
  signals::SetEmergencyRestore(stdout_tty_ ? STDOUT_FILENO : -1, bytes,
                               raw_.Saved() ? raw_.Fd() : -1, &raw_.SavedSettings());
}

void PosixConsole::HandleSignals() {
  const signals::Notes notes = signals::Take();
  if (notes.bits & signals::kTerminate) {
    FlushPlain();
    GiveBack(cursor_row_, cursor_column_);
    signals::DieBy(notes.terminate_signal);
  }
  if (notes.bits & signals::kSuspend) Suspend();
  if (notes.bits & signals::kContinue) Resume(false);
  if (notes.bits & signals::kResize) ReadSize();
}

void PosixConsole::Suspend() {
  // The shell gets the terminal as it was, with the cursor below the picture.
  GiveBack(screen::kRows, 1);
  signals::StopSelf();
  Resume(true);
}

void PosixConsole::Resume(bool after_own_stop) {
  if (raw_.Saved()) {
    background_ = tcgetpgrp(raw_.Fd()) != getpgrp();
    // In the background the terminal belongs to someone else: wait for the next continue.
    if (background_) return;
    // The user may have changed the settings (stty) while we were stopped.
    if (after_own_stop || !taken_) raw_.Save(raw_.Fd());
  }
  TakeOver();
  ReadSize();
}

std::int64_t PosixConsole::PendingLimit() const {
  switch (decoder_.Waiting()) {
    case KeyDecoder::Pending::None:
      return -1;
    case KeyDecoder::Pending::LoneEscape:
      return pending_since_ns_ + kLoneEscapeWait;
    case KeyDecoder::Pending::PartialSequence:
      break;
  }
  return pending_since_ns_ + kPartialSequenceWait;
}

void PosixConsole::KeysGone() {
  keys_alive_ = false;
  decoder_.Expire();
}

void PosixConsole::ReadKeys() {
  char bytes[4096];
  const ssize_t n = read(key_fd_, bytes, sizeof bytes);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    // Hangup: end of file or EIO. Never polled again, so no busy loop on a dead descriptor.
    KeysGone();
    return;
  }
  decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(n)));
  // Just read: the next look from NextKeyEvent can wait its full interval.
  last_check_ns_ = NowNs();
  if (decoder_.Waiting() != KeyDecoder::Pending::None) pending_since_ns_ = last_check_ns_;
  HandleReplies();
}

void PosixConsole::HandleReplies() {
  while (const auto reply = decoder_.NextReply()) {
    if (std::holds_alternative<KittyFlags>(*reply)) {
      if (queries_answered_ || kitty_supported_) continue;
      kitty_supported_ = true;
      if (taken_) {
        Emit(kKittyPush);
        kitty_pushed_ = true;
        ArmEmergencyRestore();
      }
      decoder_.SetKittyActive(true);
    } else if (const auto* sync = std::get_if<SyncOutputMode>(&*reply)) {
      sync_output_ = sync->state >= 1 && sync->state <= 3;
      renderer_.SetSynchronized(sync_output_);
      ArmEmergencyRestore();
    } else {
      queries_answered_ = true;
    }
  }
}

std::optional<screen::KeyEvent> PosixConsole::NextDecoded() {
  while (auto event = decoder_.Next()) {
    // With the kitty flags the terminal sends Ctrl+Z as a key instead of suspending us; it
    // suspends all the same.
    if (kitty_pushed_ && event->character == kCtrlZ && (event->modifiers & screen::kCtrlHeld)) {
      if (event->press) raise(SIGTSTP);
      continue;
    }
    return event;
  }
  return std::nullopt;
}

bool PosixConsole::TakeQueued() {
  if (!queued_) queued_ = NextDecoded();
  return queued_.has_value();
}

std::optional<screen::KeyEvent> PosixConsole::NextKeyEvent() {
  if (signals::AnyPending()) HandleSignals();
  if (queued_) return std::exchange(queued_, std::nullopt);
  if (auto event = NextDecoded()) return event;
  if (!keys_alive_ || background_) return std::nullopt;
  // The script asks after every step, and a step takes tens of nanoseconds: with nothing decoded
  // or half read, the clock is read every few dozen calls and the terminal looked at every
  // millisecond at most. What a wait read is queued and never waits for this.
  if (decoder_.Idle() && --calls_until_check_ > 0) return std::nullopt;
  calls_until_check_ = kCallsPerCheck;
  const std::int64_t now = NowNs();
  const std::int64_t limit = PendingLimit();
  if (limit >= 0 && now >= limit) {
    decoder_.Expire();
    return NextDecoded();
  }
  if (now - last_check_ns_ < kKeyCheckInterval) return std::nullopt;
  last_check_ns_ = now;
  pollfd check{key_fd_, POLLIN, 0};
  if (poll(&check, 1, 0) == 1) ReadKeys();
  return NextDecoded();
}

void PosixConsole::Present(const screen::TextScreen& screen) {
  last_screen_ = &screen;
  cursor_row_ = screen.CursorRow();
  cursor_column_ = screen.CursorColumn();
  FlushPlain();
  if (!out_alive_ || !taken_ || background_) return;
  out_.clear();
  renderer_.Frame(screen.Cells(), out_);
  Emit(out_);
}

void PosixConsole::Await(const screen::Wait& wait) {
  if (wait.kind == screen::Wait::Kind::End) return;
  const bool stdin_wanted = wait.kind == screen::Wait::Kind::StdinByte && !stdin_tty_;
  while (true) {
    if (signals::AnyPending()) {
      HandleSignals();
      // A resize or a return from the background wants the picture again.
      if (last_screen_ != nullptr) Present(*last_screen_);
    }
    if (TakeQueued()) return;
    if (stdin_wanted && (stdin_begin_ < stdin_end_ || stdin_eof_)) return;
    const std::int64_t now = NowNs();
    std::int64_t until = -1;
    if (wait.kind == screen::Wait::Kind::Time) {
      until = start_ns_ + wait.deadline.count();
      if (now >= until) return;
    }
    const std::int64_t limit = keys_alive_ ? PendingLimit() : -1;
    if (limit >= 0) {
      if (now >= limit) {
        decoder_.Expire();
        continue;
      }
      if (until < 0 || limit < until) until = limit;
    }
    // Nothing can come: the run sees it through KeyEventsCanArrive.
    if (until < 0 && !keys_alive_ && !stdin_wanted) return;

    pollfd fds[3];
    nfds_t count = 0;
    if (wake_fd_ >= 0) fds[count++] = {wake_fd_, POLLIN, 0};
    const nfds_t keys_at = count;
    const bool poll_keys = keys_alive_ && !background_;
    if (poll_keys) fds[count++] = {key_fd_, POLLIN, 0};
    const nfds_t stdin_at = count;
    if (stdin_wanted) fds[count++] = {STDIN_FILENO, POLLIN, 0};
    // Rounded up, so a timer never wakes us just before its time and spins.
    const int timeout =
        until < 0 ? -1 : static_cast<int>((until - now + kMillisecond - 1) / kMillisecond);
    const int ready = poll(fds, count, timeout);
    if (ready < 0 && errno != EINTR) {
      if (until < 0) KeysGone();  // a wait that cannot be waited would never end
      return;
    }
    if (ready <= 0) continue;
    if (poll_keys && fds[keys_at].revents != 0) {
      if (fds[keys_at].revents & (POLLIN | POLLHUP | POLLERR)) {
        ReadKeys();
      } else {
        KeysGone();
      }
    }
    if (stdin_wanted && fds[stdin_at].revents != 0) {
      if (fds[stdin_at].revents & POLLNVAL) stdin_eof_ = true;
      return;
    }
  }
}

screen::StdinRead PosixConsole::ReadStdinByte() {
  if (stdin_begin_ == stdin_end_ && !stdin_eof_) {
    pollfd check{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&check, 1, 0);
    if (ready == 1 && (check.revents & POLLNVAL)) {
      stdin_eof_ = true;
    } else if (ready == 1) {
      const ssize_t n = read(STDIN_FILENO, stdin_buffer_.data(), stdin_buffer_.size());
      if (n > 0) {
        stdin_begin_ = 0;
        stdin_end_ = static_cast<std::size_t>(n);
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        stdin_eof_ = true;
      }
    }
  }
  if (stdin_begin_ < stdin_end_) {
    return {screen::StdinRead::Kind::Byte, static_cast<std::uint8_t>(stdin_buffer_[stdin_begin_++])};
  }
  if (stdin_eof_) return {screen::StdinRead::Kind::End, 0};
  return NotYet();
}

void PosixConsole::Printed(std::string_view text, screen::Terminator terminator) {
  if (stdout_tty_) return;
  plain_.Print(text, StreamTerminatorOf(terminator), plain_out_);
}

void PosixConsole::FlushPlain() {
  if (plain_out_.empty()) return;
  WriteAll(STDOUT_FILENO, plain_out_);
  plain_out_.clear();
}

void PosixConsole::Bell() {
  if (stdout_tty_ && taken_) Emit("\a");
}

screen::PrinterStatus PosixConsole::PrinterWrite(std::string_view bytes) {
  return printer_.Write(bytes);
}

void PosixConsole::End(const screen::TextScreen& screen) {
  if (ended_) return;
  ended_ = true;
  Present(screen);
  GiveBack(screen.CursorRow(), screen.CursorColumn());
  if (!stdout_tty_ && plain_.Column() != 1) plain_out_ += "\n";
  FlushPlain();
  printer_.Close();
}

}  // namespace tarbelo::terminal
