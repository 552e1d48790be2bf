// SPDX-License-Identifier: GPL-3.0-or-later
// The real program when its output stops taking bytes, goes away or cannot be written, and when
// it cannot be stopped: whatever happens, the run ends (or goes on) with the terminal handed back.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "e2e/pty_session.hpp"

namespace tarbelo::e2e {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kEscape = "\x1b";
constexpr std::string_view kShowCursor = "\x1b[?25h";

// Terminal settings at the end must equal those captured at start; both are printed when they
// differ.
void ExpectSettingsHandedBack(const PtySession& session) {
  EXPECT_TRUE(SameSettings(session.Settings(), session.SettingsAtStart()))
      << "before: " << DescribeSettings(session.SettingsAtStart())
      << "\nafter:  " << DescribeSettings(session.Settings());
}

bool Raw(const PtySession& session) {
  // Raw means canonical input and echo are both off.
  return (session.Settings().c_lflag & (ICANON | ECHO)) == 0;
}

int Queued(int fd) {
  // Bytes waiting to be read on fd; if the ioctl fails, the count stays 0.
  int bytes = 0;
  ioctl(fd, FIONREAD, &bytes);
  return bytes;
}

TEST(StuckOutput, ATerminatingSignalEndsTheRunWhileTheTranscriptCannotBeWritten) {
  // `tarbelo | sleep 1000`: nobody reads the pipe.
  constexpr int kPipeSize = 4096;
  SessionOptions options;
  options.stdout_pipe = true;
  // A 4096-byte pipe that no one reads, so the program's writes block once it fills.
  options.stdout_pipe_size = kPipeSize;
  PtySession session(options);
  // The title, the menu and page after page: far more text than the pipe holds.
  session.Send(" ");
  // Each Escape opens the next screen, so these pages produce far more output than the pipe holds;
  // the queued check proves the pipe was written to before the signal.
  for (int i = 0; i < 8; ++i) {
    session.PumpFor(100ms);
    session.Send(kEscape);
  }
  session.PumpFor(300ms);
  ASSERT_GT(Queued(session.OutputPipe()), 0) << "nothing was written";

  // SIGTERM must end the run within five seconds by the signal itself, not an exit status, with
  // the settings handed back although the program is stuck writing.
  kill(session.ProgramPid(), SIGTERM);
  const auto status = session.WaitExit(5s);
  ASSERT_TRUE(status.has_value()) << "deaf to SIGTERM behind a full pipe";
  ASSERT_TRUE(WIFSIGNALED(*status));
  EXPECT_EQ(WTERMSIG(*status), SIGTERM);
  ExpectSettingsHandedBack(session);
}

TEST(LostOutput, AWriteErrorOnTheTranscriptEndsTheRunAsAFilterEnds) {
  {
    SCOPED_TRACE("the reader left, as `tarbelo | head -c 40`: SIGPIPE");
    SessionOptions options;
    options.stdout_pipe = true;
    PtySession session(options);
    ASSERT_TRUE(session.PumpUntil([&] { return Queued(session.OutputPipe()) >= 40; }));
    char head[40];
    ASSERT_EQ(read(session.OutputPipe(), head, sizeof head), static_cast<ssize_t>(sizeof head));
    // After 40 bytes the read end is closed, so the next write has no reader and raises SIGPIPE;
    // the run must die of that signal.
    session.CloseOutputPipe();
    session.Send(" ");  // the menu's text has nowhere to go
    const auto status = session.WaitExit(5s);
    ASSERT_TRUE(status.has_value()) << "still running with its reader gone";
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), SIGPIPE);
    ExpectSettingsHandedBack(session);
  }
  {
    SCOPED_TRACE("a full disk: a message and status 1");
    SessionOptions options;
    // Every write to /dev/full fails with ENOSPC; the run must exit with status 1 and print its
    // message on the terminal's first row.
    options.stdout_file = "/dev/full";
    PtySession session(options);
    const auto status = session.WaitExit(5s);
    ASSERT_TRUE(status.has_value()) << "still running though nothing can be written";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    EXPECT_TRUE(session.RowContains(1, "tarbelo: standard output: No space left on device"))
        << session.Row(1);
    ExpectSettingsHandedBack(session);
  }
  {
    SCOPED_TRACE("past the file size limit, as `ulimit -f 4; tarbelo > out.txt`: status 1");
    char path[] = "/tmp/tarbelo-e2e-limit-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    close(file);
    SessionOptions options;
    options.stdout_file = path;
    // Writes past the limit fail, and by default also raise SIGXFSZ, which kills; requiring an
    // exit with status 1 means the run must end on the failed write instead. The message may land
    // on any row, so all 25 are searched.
    options.file_size_limit = 4096;
    PtySession session(options);
    // Page after page: more text than the limit lets through.
    for (int i = 0; i < 10; ++i) {
      session.PumpFor(100ms);
      session.Send(kEscape);
    }
    const auto status = session.WaitExit(5s);
    // Removed before the assertions, so a failing case still leaves no file behind.
    std::remove(path);
    ASSERT_TRUE(status.has_value()) << "still running though nothing more can be written";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    bool told = false;
    for (int row = 1; row <= 25; ++row)
      told = told || session.RowContains(row, "tarbelo: standard output: File too large");
    EXPECT_TRUE(told);
    ExpectSettingsHandedBack(session);
  }
}

TEST(StuckOutput, AFullNonBlockingTerminalIsWaitedForNotTakenForDead) {
  SessionOptions options;
  // Once the terminal's queue is full, nonblocking writes fail with EAGAIN instead of blocking;
  // the menu's frame must still appear later, and Escape from the menu must reach chapter 1's
  // first page, whose row 7 shows "Nº1".
  options.nonblocking_terminal = true;
  PtySession session(options);
  ASSERT_TRUE(session.WaitForRow(23, "Revista Electrónica Anarquista"));
  session.FillOutput();
  session.Send(" ");  // the menu's frame meets a full queue
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(session.WaitForRow(8, "Opciones:")) << "the frame was given up";
  session.Send(kEscape);
  EXPECT_TRUE(session.WaitForRow(7, "Nº1")) << "keys still arrive";
  kill(session.ProgramPid(), SIGTERM);
  ASSERT_TRUE(session.WaitExit().has_value());
  ExpectSettingsHandedBack(session);
}

// The terminal stops reading, and a resize's repaint meets the full queue.
void StallWithARepaintUnsent(PtySession& session) {
  ASSERT_TRUE(session.WaitForRow(23, "Revista Electrónica Anarquista"));
  // Filling the queue before the resize leaves the 20 by 60 repaint unsent.
  session.FillOutput();
  session.Resize(20, 60);
  std::this_thread::sleep_for(300ms);
}

TEST(StuckOutput, ASignalThatComesWhileTheTerminalStallsIsHandledWithoutAKey) {
  {
    SCOPED_TRACE("a second resize: the picture is laid out for the last size");
    PtySession session;
    StallWithARepaintUnsent(session);
    // The second resize arrives while the first repaint is still stuck; once output flows, row 24
    // must name the last size, 79x24, with no key pressed.
    session.Resize(24, 79);
    std::this_thread::sleep_for(300ms);
    // The terminal reads again; no key comes.
    EXPECT_TRUE(session.PumpUntil([&] {
      return session.RowContains(24, "la ventana a 80x25") && session.RowContains(24, "79x24");
    })) << "row 24: "
        << session.Row(24);
  }
  {
    SCOPED_TRACE("SIGTSTP from the shell: the run stops");
    PtySession session;
    StallWithARepaintUnsent(session);
    // SIGTSTP during the stall must still stop the process within five seconds, and it must hand
    // the terminal back first: settings restored and the cursor shown.
    kill(session.ProgramPid(), SIGTSTP);
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(session.WaitStopped(5s)) << "still running";
    // Pumping reads the stalled output, so the show-cursor sequence written before the stop is
    // seen.
    session.PumpUntil([&] { return session.CursorVisible(); }, 2s);
    ExpectSettingsHandedBack(session);
    EXPECT_TRUE(session.CursorVisible());
  }
}

TEST(NoJobControl, CtrlZKeepsTheTerminalWhenNoStopCanHappen) {
  SessionOptions options;
  // As a session leader the program has no job control, so Ctrl+Z can stop nothing: no show-cursor
  // sequence may follow it, and the terminal must stay raw.
  options.session_leader = true;
  PtySession session(options);
  ASSERT_TRUE(session.WaitForRow(23, "Revista Electrónica Anarquista"));
  const std::size_t before = session.Transcript().size();
  session.Send("\x1a");  // Ctrl+Z
  session.PumpFor(300ms);
  EXPECT_EQ(session.Transcript().find(kShowCursor, before), std::string::npos)
      << "the terminal was handed back for a stop that cannot come";
  EXPECT_TRUE(Raw(session));
  session.Send("\x03\x1c");  // Ctrl+C and Ctrl+\ are keys, not signals
  session.Send(" ");
  // The menu still opening after these bytes shows that none of them ended the run.
  EXPECT_TRUE(session.WaitForRow(8, "Opciones:"));
  kill(session.ProgramPid(), SIGTERM);
  const auto status = session.WaitExit();
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFSIGNALED(*status));
  EXPECT_EQ(WTERMSIG(*status), SIGTERM);
  ExpectSettingsHandedBack(session);
}

}  // namespace
}  // namespace tarbelo::e2e
