// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/printer.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>

#include "screen/cp437.hpp"
#include "terminal/run_write.hpp"

extern char** environ;

namespace tarbelo::terminal {

namespace {

constexpr int kCloseWaitMilliseconds = 2000;
// The echo comes one character at a time; it is sent on at each line end, or when this much
// has gathered, so printing costs one write per line and not one per character.
constexpr std::size_t kFlushBytes = 4096;

}  // namespace

bool Printer::Start() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  // The spooler's chatter ("request id is ...") must not land on the screen.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);  // ignored here, but the command should get the usual one
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  char* argv[] = {command_.data(), nullptr};
  const int failed = posix_spawnp(&child_, command_.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(fds[0]);
  if (failed != 0) {
    close(fds[1]);
    child_ = -1;
    return false;
  }
  pipe_ = fds[1];
  // Ours alone, unlike the read end the command has: a printer that stops reading never blocks
  // a write.
  fcntl(pipe_, F_SETFL, fcntl(pipe_, F_GETFL) | O_NONBLOCK);
  return true;
}

screen::PrinterStatus Printer::Write(std::string_view cp437) {
  if (status_ != screen::PrinterStatus::Ok) return status_;
  if (pipe_ < 0 && !Start()) return status_ = screen::PrinterStatus::NotReady;
  bool line_end = false;
  for (const char byte : cp437) {
    const auto code = static_cast<std::uint8_t>(byte);
    if (code == '\r' || code == '\n') {
      utf8_.push_back(byte);
      line_end = line_end || code == '\n';
      continue;
    }
    char encoded[4];
    utf8_.append(encoded, screen::EncodeUtf8(screen::kCp437ToUnicode[code], encoded));
  }
  if (line_end || utf8_.size() >= kFlushBytes) return Flush();
  return status_;
}

screen::PrinterStatus Printer::Flush() {
  const WriteResult result = WriteForRun(pipe_, utf8_, PIPE_BUF, patience_ms_);
  utf8_.clear();
  switch (result.end) {
    case WriteEnd::Done:
    case WriteEnd::Woken:
      break;
    case WriteEnd::TimedOut:
      status_ = screen::PrinterStatus::NotReady;
      break;
    case WriteEnd::Failed:
      status_ = screen::PrinterStatus::Failed;  // EPIPE: the command is gone
      break;
  }
  return status_;
}

void Printer::Close() {
  if (pipe_ >= 0) {
    if (status_ == screen::PrinterStatus::Ok) Flush();
    close(pipe_);
    pipe_ = -1;
  }
  if (child_ < 0) return;
  // The spooler normally takes the job and leaves at once; a stuck one is not waited for.
  for (int waited = 0; waited < kCloseWaitMilliseconds; waited += 10) {
    const pid_t done = waitpid(child_, nullptr, WNOHANG);
    if (done == child_ || (done < 0 && errno != EINTR)) break;
    const timespec pause{0, 10'000'000};
    nanosleep(&pause, nullptr);
  }
  child_ = -1;
}

}  // namespace tarbelo::terminal
