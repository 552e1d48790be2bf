// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/fd_writer.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <thread>

namespace tarbelo::terminal {
namespace {

// Exercises WriteWaiting, which writes a buffer to a descriptor under a WritePolicy and reports
// how it ended (Done, Woken, TimedOut or Failed), with the count written and any errno. Pipe owns
// both ends of a close-on-exec pipe and closes whatever is still open when destroyed. Fill and
// Drain switch one end to non-blocking only for their loop, then restore its flags, so the
// descriptor handed to WriteWaiting keeps the blocking mode the test chose. The tests either fill
// the output so no write can proceed or leave it room, and plant a byte on a second pipe to serve
// as the wake descriptor.
struct Pipe {
  Pipe() {
    int fds[2];
    EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
    read_end = fds[0];
    write_end = fds[1];
  }
  ~Pipe() {
    CloseRead();
    if (write_end >= 0) close(write_end);
  }
  void CloseRead() {
    if (read_end >= 0) close(read_end);
    read_end = -1;
  }
  // Fills the pipe until it takes no more, leaving the write end as it was.
  void Fill() const {
    const int flags = fcntl(write_end, F_GETFL);
    fcntl(write_end, F_SETFL, flags | O_NONBLOCK);
    const std::string block(4096, 'x');
    while (write(write_end, block.data(), block.size()) > 0) {
    }
    fcntl(write_end, F_SETFL, flags);
  }
  std::size_t Drain() const {
    const int flags = fcntl(read_end, F_GETFL);
    fcntl(read_end, F_SETFL, flags | O_NONBLOCK);
    char sink[4096];
    std::size_t total = 0;
    ssize_t n = 0;
    while ((n = read(read_end, sink, sizeof sink)) > 0) total += static_cast<std::size_t>(n);
    fcntl(read_end, F_SETFL, flags);
    return total;
  }
  int read_end = -1;
  int write_end = -1;
};

// At 10000 bytes the shared payload is larger than PIPE_BUF, so one write of it to a pipe is not
// guaranteed to go through whole.
const std::string kFrame(10000, 'f');

TEST(WriteWaiting, AWaitOnAFullOutputEndsWhenTheWakeDescriptorIsReadable) {
  const struct {
    const char* label;
    bool write_first;  // on a non-blocking output
  } kCases[] = {{"poll() first, on a blocking output", false},
                {"the write tried first, on a non-blocking output", true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    const Pipe output;
    // On the write-first path the output must be non-blocking, or the first write to a full pipe
    // would block instead of failing with EAGAIN.
    if (c.write_first) {
      fcntl(output.write_end, F_SETFL, fcntl(output.write_end, F_GETFL) | O_NONBLOCK);
    }
    WritePolicy policy;
    policy.write_first = c.write_first;
    EXPECT_EQ(WriteWaiting(output.write_end, "some bytes", policy).end, WriteEnd::Done)
        << "with room, the write goes through";
    // From here the output has no room, so only the readable wake descriptor can end the wait.
    output.Fill();
    const Pipe wake;
    ASSERT_EQ(write(wake.write_end, "w", 1), 1);
    policy.wake_fd = wake.read_end;
    const WriteResult result = WriteWaiting(output.write_end, kFrame, policy);
    EXPECT_EQ(result.end, WriteEnd::Woken);
    // Nothing fit before the wake byte was seen, so written stays 0.
    EXPECT_EQ(result.written, 0u);
  }
}

// The wake descriptor is readable before the call, yet an output with room still gets the whole
// frame. A readable wake descriptor ends a wait, but it does not stop writes that can proceed.
TEST(WriteWaiting, AnOutputThatTakesBytesGetsThemThoughTheWakeDescriptorIsReadable) {
  const Pipe output;
  const Pipe wake;
  ASSERT_EQ(write(wake.write_end, "w", 1), 1);
  WritePolicy policy;
  policy.wake_fd = wake.read_end;
  const WriteResult result = WriteWaiting(output.write_end, kFrame, policy);
  EXPECT_EQ(result.end, WriteEnd::Done);
  EXPECT_EQ(output.Drain(), kFrame.size());
}

TEST(WriteWaiting, AnOutputThatTakesNothingForThePatienceTimesOut) {
  const Pipe output;
  WritePolicy policy;
  // After 50 ms in which the output takes no bytes, the write ends as TimedOut.
  policy.patience_ms = 50;
  // PIPE_BUF-sized chunks land in the pipe's free space until it is full, so some of the megabyte
  // is written before the wait begins and written ends above zero.
  policy.chunk = PIPE_BUF;
  // Room for part of it; then nobody reads.
  const std::string huge(1 << 20, 'p');
  const WriteResult result = WriteWaiting(output.write_end, huge, policy);
  EXPECT_EQ(result.end, WriteEnd::TimedOut);
  EXPECT_GT(result.written, 0u);
  EXPECT_EQ(result.written, output.Drain()) << "the count is what the pipe got";
}

TEST(WriteWaiting, ANonBlockingOutputThatIsFullIsWaitedForNotGivenUp) {
  Pipe output;
  fcntl(output.write_end, F_SETFL, fcntl(output.write_end, F_GETFL) | O_NONBLOCK);
  output.Fill();
  std::size_t drained = 0;
  // The reader sleeps 30 ms so that WriteWaiting first finds the pipe full. It then reads until
  // end of file, an error, or 1 MiB in total.
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    char sink[4096];
    while (drained < (1u << 20)) {
      const ssize_t n = read(output.read_end, sink, sizeof sink);
      if (n <= 0) break;
      drained += static_cast<std::size_t>(n);
    }
  });
  const WriteResult result = WriteWaiting(output.write_end, kFrame, WritePolicy{});
  EXPECT_EQ(result.end, WriteEnd::Done);
  EXPECT_EQ(result.written, kFrame.size());
  output.CloseRead();  // the reader's last read ends
  close(output.write_end);
  // Setting write_end to -1 keeps Pipe's destructor from closing this number a second time.
  output.write_end = -1;
  reader.join();
}

TEST(WriteWaiting, WriteErrorsAreNamed) {
  // With SIGPIPE ignored, a write to a pipe that has no reader fails with EPIPE instead of ending
  // the test process.
  signal(SIGPIPE, SIG_IGN);
  {
    SCOPED_TRACE("the reader left");
    Pipe output;
    output.CloseRead();
    const WriteResult result = WriteWaiting(output.write_end, kFrame, WritePolicy{});
    EXPECT_EQ(result.end, WriteEnd::Failed);
    EXPECT_EQ(result.error, EPIPE);
  }
  {
    SCOPED_TRACE("a full device");
    // /dev/full fails every write with ENOSPC, which gives a device error without filling a disk.
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    const WriteResult result = WriteWaiting(full, kFrame, WritePolicy{});
    EXPECT_EQ(result.end, WriteEnd::Failed);
    EXPECT_EQ(result.error, ENOSPC);
    close(full);
  }
}

}  // namespace
}  // namespace tarbelo::terminal
