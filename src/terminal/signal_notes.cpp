// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/signal_notes.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

#include "terminal/emergency_restore.hpp"
#include "terminal/event_wait.hpp"

namespace tarbelo::terminal::signals {

namespace {

// Every signal whose default action ends the process ends the run through the same hand-back,
// then by that signal; the real-time signals, which end it too, are added at Install.
constexpr int kTerminating[] = {
    SIGTERM,   SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
    SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,   SIGSYS,  SIGTRAP,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
constexpr int kOtherNoted[] = {SIGWINCH, SIGTSTP, SIGCONT};
constexpr int kCrashes[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

std::atomic<unsigned> pending_bits{0};
std::atomic<int> terminate_signal{0};
int pipe_read = -1;
int pipe_write = -1;

// What each replaced signal had before. Most had their default action, which is not copied: the
// table's pages are then touched only for the few that had more.
struct sigaction original[NSIG];
bool replaced[NSIG];
bool had_default[NSIG];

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

// The noted signals, which their handler holds back while it runs.
sigset_t noted_set;

template <class Each>
void ForEachNoted(Each each) {
  for (const int signal : kOtherNoted) each(signal);
  for (const int signal : kTerminating) each(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) each(signal);
}

// One system call per signal, as a program's start pays for each: the handler goes in, and comes
// out again for a signal that was ignored and stays so. Install blocks the noted signals
// meanwhile, and putting SIG_IGN back discards one that came in between.
bool Replace(int signal, void (*handler)(int), int flags, bool keep_ignored) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  action.sa_mask = noted_set;
  struct sigaction before {};
  if (sigaction(signal, &action, &before) != 0) return false;
  if (keep_ignored && before.sa_handler == SIG_IGN) {
    sigaction(signal, &before, nullptr);
    return false;
  }
  had_default[signal] = before.sa_handler == SIG_DFL;
  if (!had_default[signal]) original[signal] = before;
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

  sigemptyset(&noted_set);
  ForEachNoted([](int signal) { sigaddset(&noted_set, signal); });
  sigset_t before;
  sigprocmask(SIG_BLOCK, &noted_set, &before);
  ForEachNoted([](int signal) { Replace(signal, OnNoted, SA_RESTART, KeepsIgnored(signal)); });
  sigprocmask(SIG_SETMASK, &before, nullptr);
  for (const int signal : kCrashes)
    Replace(signal, OnCrash, static_cast<int>(SA_ONSTACK | SA_RESETHAND), false);
  // A write past the file size limit then fails with EFBIG, and the run ends with a message as on
  // any write error, the terminal handed back.
  Replace(SIGXFSZ, SIG_IGN, 0, false);
  return pipe_read;
}

int WakeFd() {
  return pipe_read;
}

void Uninstall(bool at_exit) {
  if (at_exit) return;
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  for (int signal = 1; signal < NSIG; ++signal) {
    if (!replaced[signal]) continue;
    sigaction(signal, had_default[signal] ? &fallback : &original[signal], nullptr);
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
  RunEmergencyRestore();
  DieBy(terminate_signal.load());
}

Notes TakeNotes() {
  Notes notes;
  notes.bits = pending_bits.exchange(0);
  if (notes.bits & kTerminate) notes.terminate_signal = terminate_signal.load();
  return notes;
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
