// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/event_wait.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>

#include "terminal/signal_notes.hpp"

namespace tarbelo::terminal {
namespace {

// Checks WaitOnce against three sources in a fixed order: the signal wake descriptor that
// signals::Install returns, then a key descriptor, then an input descriptor. The first test splits
// the signal notes' take into its two halves by hand, so a byte is left in the wake pipe with no
// note behind it. It expects one wait to end on that byte and drain it, so that the next wait
// sleeps. The second test checks which flag of Woke each kind of descriptor sets. Readable polls
// with a zero timeout, so it reports readiness without blocking.
bool Readable(int fd) {
  pollfd check{fd, POLLIN, 0};
  return poll(&check, 1, 0) == 1;
}

TEST(EventWait, AWakeByteWhoseNoteWasAlreadyTakenIsDrainedAndTheNextWaitSleeps) {
  const int wake = signals::Install();
  ASSERT_GE(wake, 0);
  signals::Take();
  // Take's two halves with a signal between them: the byte stays, its note is gone.
  signals::DrainWake();
  // raise delivers SIGWINCH to this thread before it returns, so the note is set before TakeNotes
  // runs and the wake byte is already in the pipe.
  raise(SIGWINCH);
  EXPECT_TRUE(signals::TakeNotes().bits & signals::kResize);
  ASSERT_TRUE(Readable(wake));
  ASSERT_FALSE(signals::AnyPending());

  // A -1 entry leaves that source out of the wait. The 1000 ms is only an upper bound, since the
  // byte is already there.
  EXPECT_TRUE(WaitOnce({wake, -1, -1}, 1000).wake);
  EXPECT_FALSE(Readable(wake)) << "left readable, every later wait would end at once";
  const Woke next = WaitOnce({wake, -1, -1}, 20);
  EXPECT_FALSE(next.wake) << "the next wait sleeps its time";
  signals::Uninstall();
}

TEST(EventWait, TellsWhichSourceEndedTheWait) {
  int keys[2];
  int input[2];
  ASSERT_EQ(pipe(keys), 0);
  ASSERT_EQ(pipe(input), 0);
  // dup followed by close yields a descriptor number that names nothing, which poll reports as
  // POLLNVAL instead of blocking on.
  const int closed = dup(input[0]);
  close(closed);  // a number that names nothing any more

  struct Case {
    const char* label;
    WaitSources sources;
    bool keys, keys_gone, input, input_gone;
  };
  ASSERT_EQ(write(keys[1], "k", 1), 1);
  // Each case gives the expected Woke flags. A pipe holding bytes sets keys, and the closed number
  // sets the _gone flag for its slot. An open, empty input sets nothing and lets the 10 ms timeout
  // end the wait.
  const Case cases[] = {
      {"key bytes", {-1, keys[0], input[0]}, true, false, false, false},
      {"closed key descriptor", {-1, closed, input[0]}, false, true, false, false},
      {"closed input", {-1, -1, closed}, false, false, false, true},
      {"nothing: the time runs out", {-1, -1, input[0]}, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Woke woke = WaitOnce(c.sources, 10);
    EXPECT_EQ(woke.keys, c.keys);
    EXPECT_EQ(woke.keys_gone, c.keys_gone);
    EXPECT_EQ(woke.input, c.input);
    EXPECT_EQ(woke.input_gone, c.input_gone);
  }
  // Once the only write end is closed, the read end reports end of file, which WaitOnce counts as
  // input, not input_gone.
  close(input[1]);  // end of input
  EXPECT_TRUE(WaitOnce({-1, -1, input[0]}, 1000).input);
  for (const int fd : {keys[0], keys[1], input[0]}) close(fd);
}

}  // namespace
}  // namespace tarbelo::terminal
