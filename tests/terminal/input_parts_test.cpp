// SPDX-License-Identifier: GPL-3.0-or-later
// Key input, redirected standard input and the transcript on pipes and devices of their own.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "terminal/key_input.hpp"
#include "terminal/stdin_reader.hpp"
#include "terminal/transcript.hpp"

namespace tarbelo::terminal {
namespace {

// Tests three terminal parts on pipes and devices. KeyInput reads key bytes and holds a lone
// escape until its timer runs out. StdinReader hands redirected standard input back one byte at a
// time without waiting. Transcript buffers printed text and writes it at Flush. kMs is one
// millisecond in the time units KeyInput's deadlines use.
constexpr std::int64_t kMs = 1'000'000;

TEST(KeyInput, ALoneEscapeWaitsForItsTimerAndAClosedTerminalEndsTheKeys) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  KeyInput keys(fds[0], true);
  ASSERT_EQ(write(fds[1], "\x1b", 1), 1);
  // The escape is read but held back, and ExpiryAt gives the time at which it may be given up as a
  // plain Escape.
  keys.Read(0);
  EXPECT_FALSE(keys.Next().has_value()) << "it may still grow into a sequence";
  ASSERT_GT(keys.ExpiryAt(), 0);
  // One unit before the expiry nothing comes out. At ExpiryAt itself the escape is released, so
  // the deadline is inclusive.
  keys.Check(keys.ExpiryAt() - 1);
  EXPECT_FALSE(keys.Next().has_value());
  keys.Check(keys.ExpiryAt());
  const auto escape = keys.Next();
  ASSERT_TRUE(escape.has_value());
  EXPECT_EQ(escape->scan, screen::scan::kEscape);

  close(fds[1]);
  // With the write end closed the read sees end of file, and the key input then counts the
  // terminal as gone.
  keys.Read(100 * kMs);
  EXPECT_FALSE(keys.Alive());
  EXPECT_EQ(keys.Fd(), -1) << "never waited on again";
  close(fds[0]);
}

TEST(StdinReader, BytesThenTheEndAndNothingYetInBetween) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  StdinReader input(fds[0]);
  EXPECT_EQ(input.ReadByte().kind, screen::StdinRead::Kind::NotYet) << "never waits";
  ASSERT_EQ(write(fds[1], "ab", 2), 2);
  close(fds[1]);
  for (const char expected : {'a', 'b'}) {
    const screen::StdinRead read = input.ReadByte();
    ASSERT_EQ(read.kind, screen::StdinRead::Kind::Byte);
    EXPECT_EQ(read.byte, expected);
  }
  // Once the two bytes are read, the closed write end turns into End, which differs from the
  // NotYet returned while the pipe was merely empty.
  EXPECT_EQ(input.ReadByte().kind, screen::StdinRead::Kind::End);
  close(fds[0]);
}

TEST(Transcript, AWriteErrorIsKeptAndNamed) {
  // SIGPIPE is ignored so that writing to the pipe with no reader returns EPIPE instead of ending
  // the process.
  signal(SIGPIPE, SIG_IGN);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  const struct {
    const char* label;
    int fd;
    int error;
  } cases[] = {{"the reader left", fds[1], EPIPE}, {"a full disk", full, ENOSPC}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Transcript transcript(c.fd, true);
    transcript.Print("Opciones:", screen::Terminator::Newline);
    // Print only buffers the text. The failed write and its errno show up at Flush.
    EXPECT_FALSE(transcript.Flush());
    EXPECT_EQ(transcript.Error(), c.error);
    transcript.Print("more", screen::Terminator::Newline);
    EXPECT_FALSE(transcript.Flush()) << "the error sticks";
  }
  close(fds[1]);
  close(full);
}

TEST(Transcript, PrintedTextReachesThePipeAtTheFlush) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  Transcript transcript(fds[1], true);
  transcript.Print("Opciones:", screen::Terminator::Semicolon);
  // Finish closes the pending line, so the pipe receives the text followed by one newline, and no
  // separator for the Semicolon terminator.
  transcript.Finish();
  ASSERT_TRUE(transcript.Flush());
  close(fds[1]);
  char bytes[64];
  const ssize_t n = read(fds[0], bytes, sizeof bytes);
  // A failed read gives an n of -1. Clamping it to 0 makes the comparison fail cleanly instead of
  // building a string of invalid length.
  EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(n > 0 ? n : 0)), "Opciones:\n");
  close(fds[0]);
}

}  // namespace
}  // namespace tarbelo::terminal
