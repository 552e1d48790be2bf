// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal console's side of the resumable run, on pipes: its one wait ends for what the run
// waits for, and what the wait read is handed over at the next look. And its end on a
// pseudo-terminal, with keys typed ahead of it.

#include "terminal/posix_console.hpp"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <optional>

namespace tarbelo::terminal {
namespace {

using namespace std::chrono_literals;
using screen::Wait;

// Keys, standard input and standard output on pipes: no terminal, nothing taken over.
class OnPipes : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int* ends : {keys_, input_, output_}) ASSERT_EQ(pipe(ends), 0);
    ConsoleSetup setup;
    setup.stdin_fd = input_[0];
    setup.stdout_fd = output_[1];
    setup.key_fd = keys_[0];
    console_.emplace(setup);
  }
  void TearDown() override {
    console_.reset();
    for (int* ends : {keys_, input_, output_}) {
      for (int i = 0; i < 2; ++i) {
        if (ends[i] >= 0) close(ends[i]);
      }
    }
  }
  void Type(const char* bytes) {
    ASSERT_EQ(write(keys_[1], bytes, std::strlen(bytes)), static_cast<ssize_t>(std::strlen(bytes)));
  }

  int keys_[2] = {-1, -1};
  int input_[2] = {-1, -1};
  int output_[2] = {-1, -1};
  std::optional<PosixConsole> console_;
};

TEST_F(OnPipes, AKeyThatEndsTheWaitIsHandedOverAtTheFirstLook) {
  // The looks after script steps are thinned out; the key a wait read must not wait for them.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    Type("a");
    console_->Await(Wait{Wait::Kind::KeyEvent});
    const auto event = console_->NextKeyEvent();
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->character, 'a');
    EXPECT_TRUE(event->press);
    while (console_->NextKeyEvent()) {
    }
  }
}

TEST_F(OnPipes, ATimedWaitEndsAtItsDeadline) {
  const auto deadline = console_->Now() + 30ms;
  console_->Await(Wait{Wait::Kind::Time, deadline});
  EXPECT_GE(console_->Now(), deadline);
  EXPECT_FALSE(console_->NextKeyEvent().has_value());
}

TEST_F(OnPipes, AWaitForStandardInputEndsWhenItHasAByte) {
  ASSERT_EQ(write(input_[1], "x", 1), 1);
  console_->Await(Wait{Wait::Kind::StdinByte});
  const screen::StdinRead read = console_->ReadStdinByte();
  EXPECT_EQ(read.kind, screen::StdinRead::Kind::Byte);
  EXPECT_EQ(read.byte, 'x');
}

TEST_F(OnPipes, WhenTheKeyboardIsGoneTheWaitEndsAndSaysSo) {
  EXPECT_TRUE(console_->KeyEventsCanArrive());
  close(keys_[1]);
  keys_[1] = -1;
  console_->Await(Wait{Wait::Kind::KeyEvent});
  EXPECT_FALSE(console_->KeyEventsCanArrive());
  console_->Await(Wait{Wait::Kind::KeyEvent});  // returns at once: nothing can come
}

// A child runs a console on a pseudo-terminal to its end; keys were typed that it never read.
// Then the terminal makes `made_of_keys` of what is still typed: an interrupt, a quit or a stop,
// none of which may end or stop the process on its way out. The child exits with 3 when the
// hand-back left unread keys to the shell. Its wait status comes back.
int RunToTheEndWithKeysTypedAhead(int made_of_keys) {
  int master = -1;
  int slave = -1;
  EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const pid_t child = fork();
  if (child == 0) {
    ConsoleSetup setup;
    setup.stdin_fd = slave;
    setup.stdout_fd = slave;
    setup.key_fd = slave;
    int left = 0;
    {
      PosixConsole console(setup);
      [[maybe_unused]] const ssize_t typed = write(master, "abc", 3);
      usleep(50'000);  // the terminal has the keys
      const screen::TextScreen screen;
      console.End(screen);
      ioctl(slave, FIONREAD, &left);
    }
    raise(made_of_keys);
    _exit(left == 0 ? 0 : 3);
  }
  int status = 0;
  waitpid(child, &status, WUNTRACED);
  if (WIFSTOPPED(status)) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  close(slave);
  close(master);
  return status;
}

TEST(RunEnd, SignalsMadeOfKeysTypedAheadNeitherEndNorStopTheRunAndTheKeysAreDiscarded) {
  for (const int signal : {SIGINT, SIGQUIT, SIGTSTP}) {
    SCOPED_TRACE(strsignal(signal));
    const int status = RunToTheEndWithKeysTypedAhead(signal);
    EXPECT_FALSE(WIFSTOPPED(status)) << "stopped";
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by " << strsignal(WTERMSIG(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: unread keys were left for the shell";
  }
}

}  // namespace
}  // namespace tarbelo::terminal
