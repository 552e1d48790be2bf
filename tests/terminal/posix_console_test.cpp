// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal console's side of the resumable run, on pipes: its one wait ends for what the run
// waits for, and what the wait read is handed over at the next look.

#include "terminal/posix_console.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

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

}  // namespace
}  // namespace tarbelo::terminal
