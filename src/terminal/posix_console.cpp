// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/posix_console.hpp"

#include <time.h>
#include <unistd.h>

#include <csignal>
#include <utility>

#include "terminal/event_wait.hpp"
#include "terminal/output_error.hpp"
#include "terminal/signal_notes.hpp"

namespace tarbelo::terminal {

namespace {

constexpr std::int64_t kMillisecond = 1'000'000;
constexpr int kCallsPerCheck = 64;
constexpr std::uint8_t kCtrlZ = 26;

}  // namespace

PosixConsole::PosixConsole(const ConsoleSetup& setup)
    : stdin_tty_(isatty(setup.stdin_fd) == 1),
      stdout_tty_(isatty(setup.stdout_fd) == 1),
      keys_from_terminal_(setup.key_fd >= 0 && isatty(setup.key_fd) == 1),
      sigpipe_default_(setup.sigpipe_default),
      session_(setup.key_fd, stdout_tty_ ? setup.stdout_fd : -1, setup.utf8, setup.linux_console),
      keys_(setup.key_fd, setup.utf8),
      stdin_(setup.stdin_fd),
      transcript_(setup.stdout_fd, setup.utf8) {
  start_ns_ = NowNs();
  wake_fd_ = signals::Install();
  session_.Start();
}

PosixConsole::~PosixConsole() {
  HandBack(ended_);
}

void PosixConsole::HandBack(bool at_exit) {
  session_.GiveBack();
  printer_.Close();
  signals::Uninstall(at_exit);
}

std::int64_t PosixConsole::NowNs() const {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::chrono::nanoseconds PosixConsole::Now() {
  return std::chrono::nanoseconds(NowNs() - start_ns_);
}

void PosixConsole::NoticeLostTerminal() {
  // The terminal is gone (EIO, EPIPE): nothing more is shown and no key can come.
  if (stdout_tty_ && !session_.OutputAlive() && keys_.Alive()) keys_.Gone();
}

void PosixConsole::EndIfHungUp() {
  // The terminal itself hung up (POLLHUP, EIO), whatever SIGHUP's disposition (nohup ignores it):
  // nothing can be shown or typed any more, so no wait is waited out; the run ends now, in order.
  if (!keys_from_terminal_ || keys_.Alive() || ended_) return;
  ended_ = true;
  session_.GiveBack();
  if (!stdout_tty_) transcript_.Finish();
  FlushTranscript();
  HandBack(true);
  _exit(0);
}

void PosixConsole::FlushTranscript() {
  if (transcript_.Flush()) return;
  // The transcript cannot be cut short silently: the run ends here, as a filter's would.
  HandBack(true);
  EndByOutputError(transcript_.Error(), sigpipe_default_);
}

void PosixConsole::EndBySignal(int signal) {
  // A write below that cannot go on ends the run there, by the emergency restore.
  signals::NoteAgain(signal);
  transcript_.Flush();  // what can still go; the signal ends the run either way
  session_.GiveBack();
  signals::DieBy(signal);
}

void PosixConsole::HandleSignals(const screen::TextScreen* screen) {
  const signals::Notes notes = signals::Take();
  if (notes.bits & signals::kTerminate) EndBySignal(notes.terminate_signal);
  unsigned bits = notes.bits;
  bool stopped = false;
  if ((bits & signals::kSuspend) && session_.Suspend()) {
    stopped = true;
    // The continue that ended the stop (and what came while stopped) is taken with it: the
    // terminal is taken over and drawn once per return.
    const signals::Notes later = signals::Take();
    if (later.bits & signals::kTerminate) EndBySignal(later.terminate_signal);
    bits |= later.bits;
  }
  if (stopped || (bits & signals::kContinue)) session_.Resume(stopped);
  if (bits & signals::kResize) session_.ReadSize();
  // A resize or a return from the background wants the picture again.
  if (screen != nullptr) session_.Present(*screen);
  NoticeLostTerminal();
}

void PosixConsole::HandleReplies() {
  while (const auto reply = keys_.NextReply()) {
    if (session_.OnReply(*reply)) keys_.SetKittyActive(true);
  }
  NoticeLostTerminal();
}

std::optional<screen::KeyEvent> PosixConsole::NextDecoded() {
  while (auto event = keys_.Next()) {
    // With the kitty flags the terminal sends Ctrl+Z as a key instead of suspending us; it
    // suspends all the same.
    if (session_.KittyPushed() && event->character == kCtrlZ &&
        (event->modifiers & screen::kCtrlHeld)) {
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
  // The run asks after every script step, and a step takes tens of nanoseconds: with nothing
  // queued, decoded or half read, only every few dozenth call looks at signals, the clock and the
  // terminal. What a wait read is queued or decoded, so it is never held back by this.
  if (calls_until_check_ > 1 && !queued_ && keys_.Idle()) {
    --calls_until_check_;
    return std::nullopt;
  }
  if (signals::AnyPending()) HandleSignals(last_screen_);
  if (queued_) return std::exchange(queued_, std::nullopt);
  if (auto event = NextDecoded()) return event;
  calls_until_check_ = kCallsPerCheck;
  if (!keys_.Alive() || session_.Background()) return std::nullopt;
  keys_.Check(NowNs());
  HandleReplies();
  return NextDecoded();
}

void PosixConsole::Present(const screen::TextScreen& screen) {
  last_screen_ = &screen;
  session_.Present(screen);
  NoticeLostTerminal();
  FlushTranscript();
}

void PosixConsole::Await(const screen::Wait& wait) {
  if (wait.kind == screen::Wait::Kind::End) return;
  const bool stdin_wanted = wait.kind == screen::Wait::Kind::StdinByte && !stdin_tty_;
  while (true) {
    if (signals::AnyPending()) HandleSignals(last_screen_);
    EndIfHungUp();
    if (TakeQueued()) return;
    if (stdin_wanted && stdin_.Ready()) return;
    const std::int64_t now = NowNs();
    std::int64_t until = -1;
    if (wait.kind == screen::Wait::Kind::Time) {
      until = start_ns_ + wait.deadline.count();
      if (now >= until) return;
    }
    const std::int64_t expiry = keys_.ExpiryAt();
    if (expiry >= 0) {
      if (now >= expiry) {
        keys_.Expire();
        continue;
      }
      if (until < 0 || expiry < until) until = expiry;
    }
    // Nothing can come: the run learns it through KeyEventsCanArrive.
    if (until < 0 && !keys_.Alive() && !stdin_wanted) return;

    // A note that came while a write was under way has had its wake byte taken: never sleep on it.
    if (signals::AnyPending()) continue;

    WaitSources sources;
    sources.wake = wake_fd_;
    sources.output = session_.OutputWaitFd();
    if (!session_.Background()) sources.keys = keys_.Fd();
    if (stdin_wanted) sources.input = stdin_.Fd();
    // Rounded up, so a timer never wakes us just before its time and spins.
    const int timeout =
        until < 0 ? -1 : static_cast<int>((until - now + kMillisecond - 1) / kMillisecond);
    const Woke woke = WaitOnce(sources, timeout);
    if (woke.keys_gone) keys_.Gone();
    if (woke.keys) {
      keys_.Read(NowNs());
      HandleReplies();
    }
    if (woke.output) {
      session_.Writable();
      NoticeLostTerminal();
    }
    if (woke.input_gone) stdin_.MarkEnded();
    if (woke.input || woke.input_gone) return;
  }
}

void PosixConsole::Printed(std::string_view text, screen::Terminator terminator) {
  if (stdout_tty_) return;
  transcript_.Print(text, terminator);
}

screen::PrinterStatus PosixConsole::PrinterWrite(std::string_view bytes) {
  return printer_.Write(bytes);
}

void PosixConsole::End(const screen::TextScreen& screen) {
  if (ended_) return;
  ended_ = true;
  session_.Present(screen);
  session_.GiveBack();
  if (!stdout_tty_) transcript_.Finish();
  FlushTranscript();
  printer_.Close();
}

}  // namespace tarbelo::terminal
