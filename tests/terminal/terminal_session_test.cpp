// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal session on a pseudo-terminal of its own: what it does to the settings and what
// it writes, from the take-over to the hand-back.

#include "terminal/terminal_session.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace tarbelo::terminal {
namespace {

class SessionOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    // The master end is made non-blocking so Written() stops once nothing is left to read, instead
    // of waiting for more output.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    tcgetattr(slave_, &before_);
  }
  void TearDown() override {
    close(slave_);
    close(master_);
  }
  // What the session wrote since the last call.
  std::string Written() const {
    std::string bytes;
    char buffer[4096];
    ssize_t n = 0;
    // Once the pending bytes are drained, read fails with EAGAIN and the loop ends. Reading
    // consumes those bytes, so each call returns only what was written after the previous call.
    while ((n = read(master_, buffer, sizeof buffer)) > 0)
      bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
  }
  termios Now() const {
    termios settings{};
    tcgetattr(slave_, &settings);
    return settings;
  }

  int master_ = -1;
  int slave_ = -1;
  termios before_{};
};

TEST_F(SessionOnPty, TakesTheTerminalOverAndHandsItBackAsItWas) {
  // Keys and output share the slave end here, so the control sequences the session writes come out
  // on the master, where Written() reads them.
  TerminalSession session(slave_, slave_, true, false);
  session.Start();
  const termios raw = Now();
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO), 0u);
  // Raw mode here clears canonical input and echo but keeps ISIG on. Only the interrupt character
  // is disabled, so Ctrl+C arrives as a key while the other signal characters keep working.
  EXPECT_NE(raw.c_lflag & ISIG, 0u) << "Ctrl+Z still suspends";
  EXPECT_EQ(raw.c_cc[VINTR], _POSIX_VDISABLE) << "Ctrl+C is a key";
  const std::string started = Written();
  EXPECT_NE(started.find("\x1b[?25l"), std::string::npos) << "cursor hidden";
  EXPECT_NE(started.find("\x1b[c"), std::string::npos) << "the queries end with device attributes";

  session.GiveBack(25, 1);
  const termios after = Now();
  EXPECT_EQ(after.c_lflag, before_.c_lflag);
  EXPECT_EQ(after.c_iflag, before_.c_iflag);
  // c_cc is an array, so it is compared byte by byte; this also shows that VINTR is restored.
  EXPECT_EQ(std::memcmp(after.c_cc, before_.c_cc, sizeof after.c_cc), 0);
  EXPECT_NE(Written().find("\x1b[?25h"), std::string::npos) << "cursor shown";
}

TEST_F(SessionOnPty, KittyFlagsArePushedOnTheAnswerAndPoppedOnTheHandBack) {
  TerminalSession session(slave_, slave_, true, false);
  session.Start();
  // Discards the start-up output, so the next comparison sees only what the reply caused.
  Written();
  EXPECT_TRUE(session.OnReply(KittyFlags{0}));
  EXPECT_EQ(Written(), "\x1b[>11u");
  EXPECT_FALSE(session.OnReply(KittyFlags{0})) << "once";
  session.GiveBack(25, 1);
  // rfind from position 0 only matches at the start, so this checks that the hand-back output
  // begins with the pop.
  EXPECT_EQ(Written().rfind("\x1b[<1u", 0), 0u) << "popped first";
}

TEST_F(SessionOnPty, WithOutputElsewhereOnlyTheSettingsChange) {
  // With -1 as the output descriptor the session still changes the keys' terminal settings, but it
  // must write nothing to that terminal.
  TerminalSession session(slave_, -1, true, false);
  session.Start();
  EXPECT_EQ(Now().c_lflag & (ICANON | ECHO), 0u);
  session.GiveBack(25, 1);
  EXPECT_EQ(Now().c_lflag, before_.c_lflag);
  EXPECT_EQ(Written(), "") << "no control sequence goes to the keys' terminal";
}

}  // namespace
}  // namespace tarbelo::terminal
