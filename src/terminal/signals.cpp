// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/signals.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "terminal/event_wait.hpp"

namespace tarbelo::terminal::signals {

namespace {

constexpr int kNoted[] = {SIGWINCH, SIGTSTP, SIGCONT, SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kCrashes[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kEmergencyCapacity = 128;

std::atomic<unsigned> pending_bits{0};
std::atomic<int> terminate_signal{0};
int pipe_read = -1;
int pipe_write = -1;

struct sigaction original[NSIG];
bool replaced[NSIG];

// A crash may come at any moment, even while these are being written: the handler reads them
// only while `emergency_armed` is set, and the fences keep the compiler from moving a write of
// them past the flag, on either side.
volatile sig_atomic_t emergency_armed = 0;
char emergency_bytes[kEmergencyCapacity];
std::size_t emergency_length = 0;
int emergency_out = -1;
int emergency_tty = -1;
termios emergency_settings{};

// Kept in .bss: untouched pages cost no memory until a crash runs on them.
alignas(16) char alternate_stack[1 << 16];

unsigned NoteOf(int signal) {
  switch (signal) {
    case SIGWINCH:
      return kResize;
    case SIGTSTP:
      return kSuspend;
    case SIGCONT:
      return kContinue;
    default:
      return kTerminate;
  }
}

void OnNoted(int signal) {
  const int saved_errno = errno;
  const unsigned note = NoteOf(signal);
  if (note == kTerminate) {
    int none = 0;
    terminate_signal.compare_exchange_strong(none, signal);
  }
  pending_bits.fetch_or(note);
  if (pipe_write >= 0) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = write(pipe_write, &byte, 1);  // full pipe: a wake is due
  }
  errno = saved_errno;
}

// Never waits: the terminal may be the very thing that stopped taking bytes. The bytes go out
// only if there is room for them, and the settings come back at once, not after the output.
void EmergencyRestore() {
  if (emergency_armed == 0) return;
  std::atomic_signal_fence(std::memory_order_acquire);
  if (emergency_out >= 0 && emergency_length > 0) {
    pollfd room{emergency_out, POLLOUT, 0};
    if (poll(&room, 1, 0) == 1 && (room.revents & POLLOUT)) {
      [[maybe_unused]] const ssize_t n = write(emergency_out, emergency_bytes, emergency_length);
    }
  }
  if (emergency_tty >= 0) tcsetattr(emergency_tty, TCSANOW, &emergency_settings);
}

void OnCrash(int signal) {
  EmergencyRestore();
  // SA_RESETHAND gave the signal back its default action; it is delivered again on return (or
  // the faulting instruction repeats), which keeps the core dump.
  raise(signal);
}

bool Replace(int signal, void (*handler)(int), int flags, bool keep_ignored) {
  struct sigaction current {};
  if (sigaction(signal, nullptr, &current) != 0) return false;
  if (keep_ignored && current.sa_handler == SIG_IGN) return false;
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  for (const int noted : kNoted) sigaddset(&action.sa_mask, noted);
  if (sigaction(signal, &action, &original[signal]) != 0) return false;
  replaced[signal] = true;
  return true;
}

bool KeepsIgnored(int signal) {
  return signal != SIGWINCH && signal != SIGCONT;
}

}  // namespace

int Install() {
  if (pipe_read < 0) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    pipe_read = fds[0];
    pipe_write = fds[1];
  }
  stack_t stack{};
  stack.ss_sp = alternate_stack;
  stack.ss_size = sizeof alternate_stack;
  sigaltstack(&stack, nullptr);

  for (const int signal : kNoted) Replace(signal, OnNoted, SA_RESTART, KeepsIgnored(signal));
  for (const int signal : kCrashes)
    Replace(signal, OnCrash, static_cast<int>(SA_ONSTACK | SA_RESETHAND), false);
  return pipe_read;
}

int WakeFd() {
  return pipe_read;
}

void Uninstall() {
  for (int signal = 1; signal < NSIG; ++signal) {
    if (!replaced[signal]) continue;
    sigaction(signal, &original[signal], nullptr);
    replaced[signal] = false;
  }
}

bool AnyPending() {
  return pending_bits.load(std::memory_order_relaxed) != 0;
}

void DrainWake() {
  terminal::DrainWake(pipe_read);
}

Notes Take() {
  DrainWake();
  return TakeNotes();
}

void NoteAgain(int signal) {
  OnNoted(signal);
}

bool TerminatePending() {
  return (pending_bits.load() & kTerminate) != 0;
}

void EndNow() {
  EmergencyRestore();
  DieBy(terminate_signal.load());
}

Notes TakeNotes() {
  Notes notes;
  notes.bits = pending_bits.exchange(0);
  if (notes.bits & kTerminate) notes.terminate_signal = terminate_signal.load();
  return notes;
}

void SetEmergencyRestore(int out_fd, std::string_view bytes, int tty_fd, const termios* saved) {
  ClearEmergencyRestore();
  const std::size_t length =
      bytes.size() < kEmergencyCapacity ? bytes.size() : kEmergencyCapacity - 1;
  std::memcpy(emergency_bytes, bytes.data(), length);
  emergency_length = length;
  emergency_out = out_fd;
  emergency_tty = -1;
  if (saved != nullptr && tty_fd >= 0) {
    emergency_settings = *saved;
    emergency_tty = tty_fd;
  }
  std::atomic_signal_fence(std::memory_order_release);
  emergency_armed = 1;
}

void ClearEmergencyRestore() {
  emergency_armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

bool StopCanHappen() {
  // A session leader's stop would be discarded; anything less plain is tried, since a discarded
  // stop just returns.
  return getpgrp() != getsid(0);
}

void StopSelf(int tty_fd, const termios* settings) {
  sigset_t keys;
  sigemptyset(&keys);
  sigaddset(&keys, SIGINT);
  sigaddset(&keys, SIGQUIT);
  sigset_t before;
  sigprocmask(SIG_BLOCK, &keys, &before);
  if (tty_fd >= 0 && settings != nullptr) tcsetattr(tty_fd, TCSANOW, settings);

  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  struct sigaction mine {};
  sigaction(SIGTSTP, &fallback, &mine);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);  // an orphaned process group discards it, and the run goes on
  sigaction(SIGTSTP, &mine, nullptr);

  // The terminal made these from keys typed before the stop: they were keys of ours.
  siginfo_t info{};
  const timespec now{0, 0};
  while (true) {
    const int signal = sigtimedwait(&keys, &info, &now);
    if (signal <= 0) break;
    if (info.si_code == SI_USER || info.si_code == SI_QUEUE) OnNoted(signal);
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void DieBy(int signal) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  _exit(128 + signal);
}

}  // namespace tarbelo::terminal::signals
