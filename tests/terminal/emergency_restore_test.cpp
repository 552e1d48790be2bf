// SPDX-License-Identifier: GPL-3.0-or-later
// The crash path on injected descriptors: a pipe stands for the terminal's output and a
// pseudo-terminal for its settings. The crash happens in a child, which it ends.

#include "terminal/emergency_restore.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "terminal/raw_mode.hpp"
#include "terminal/signal_notes.hpp"

namespace tarbelo::terminal {
namespace {

struct CrashRun {
  int status = 0;
  std::string written;
  termios after{};
};

// A child installs the handlers, arms the restore (or arms then clears it), switches the
// terminal to raw settings and crashes. The output pipe is non-blocking unless `blocking`.
CrashRun Crash(int crash, bool clear_first, bool blocking = false) {
  int master = -1;
  int slave = -1;
  EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios saved{};
  tcgetattr(slave, &saved);
  int output[2];
  EXPECT_EQ(pipe2(output, blocking ? 0 : O_NONBLOCK), 0);
  const pid_t child = fork();
  if (child == 0) {
    signals::Install();
    signals::SetEmergencyRestore(output[1], "\x1b[0m\x1b[?25h", slave, &saved);
    if (clear_first) signals::ClearEmergencyRestore();
    const termios raw = RawSettings(saved);
    tcsetattr(slave, TCSANOW, &raw);
    raise(crash);
    _exit(0);
  }
  close(output[1]);
  CrashRun run;
  waitpid(child, &run.status, 0);
  char bytes[256];
  ssize_t n = 0;
  while ((n = read(output[0], bytes, sizeof bytes)) > 0)
    run.written.append(bytes, static_cast<std::size_t>(n));
  tcgetattr(slave, &run.after);
  close(output[0]);
  close(slave);
  close(master);
  return run;
}

TEST(EmergencyRestore, ACrashPutsTheSettingsBackWritesTheBytesAndTakesItsCourse) {
  for (const int crash : {SIGSEGV, SIGABRT, SIGBUS}) {
    SCOPED_TRACE(strsignal(crash));
    const CrashRun run = Crash(crash, false);
    ASSERT_TRUE(WIFSIGNALED(run.status));
    EXPECT_EQ(WTERMSIG(run.status), crash);
    EXPECT_EQ(run.written, "\x1b[0m\x1b[?25h");
    EXPECT_NE(run.after.c_lflag & ICANON, 0u) << "line mode back";
    EXPECT_NE(run.after.c_lflag & ECHO, 0u) << "echo back";
  }
}

TEST(EmergencyRestore, AnOutputThatCouldBlockGetsNoBytesButTheSettingsComeBack) {
  // Room that poll() reports is no promise of room for every byte: a crash handler that wrote
  // to a blocking descriptor could hang there.
  const CrashRun run = Crash(SIGSEGV, false, true);
  ASSERT_TRUE(WIFSIGNALED(run.status));
  EXPECT_EQ(WTERMSIG(run.status), SIGSEGV);
  EXPECT_EQ(run.written, "");
  EXPECT_NE(run.after.c_lflag & ICANON, 0u) << "line mode back";
}

TEST(EmergencyRestore, ACrashAfterTheOrderlyHandBackTouchesNothing) {
  const CrashRun run = Crash(SIGSEGV, true);
  ASSERT_TRUE(WIFSIGNALED(run.status));
  EXPECT_EQ(WTERMSIG(run.status), SIGSEGV);
  EXPECT_EQ(run.written, "");
  EXPECT_EQ(run.after.c_lflag & ICANON, 0u) << "the settings of the moment stay";
}

}  // namespace
}  // namespace tarbelo::terminal
