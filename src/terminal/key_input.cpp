// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/key_input.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace tarbelo::terminal {

namespace {

constexpr std::int64_t kMillisecond = 1'000'000;
// A lone ESC is the Escape key unless more follows this soon. Terminals send a key's sequence in
// one write, so a short wait is enough, and with the frame after it Escape stays within 25 ms.
constexpr std::int64_t kLoneEscapeWait = 20 * kMillisecond;
// A sequence split by a slow link gets longer before it is given up.
constexpr std::int64_t kPartialSequenceWait = 150 * kMillisecond;
// How often Check looks at the terminal, at most.
constexpr std::int64_t kCheckInterval = kMillisecond;

}  // namespace

KeyInput::KeyInput(int fd, bool utf8) : fd_(fd), alive_(fd >= 0), decoder_(utf8) {}

void KeyInput::Gone() {
  alive_ = false;
  decoder_.Expire();
}

void KeyInput::Read(std::int64_t now_ns) {
  if (!alive_) return;
  char bytes[4096];
  const ssize_t n = read(fd_, bytes, sizeof bytes);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    // Hangup: end of file or EIO. Never polled again, so no busy loop on a dead descriptor.
    Gone();
    return;
  }
  decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(n)));
  // Just read: the next Check can wait its full interval.
  last_check_ns_ = now_ns;
  if (decoder_.Waiting() != KeyDecoder::Pending::None) pending_since_ns_ = now_ns;
}

void KeyInput::Check(std::int64_t now_ns) {
  if (!alive_) return;
  const std::int64_t expiry = ExpiryAt();
  if (expiry >= 0 && now_ns >= expiry) {
    decoder_.Expire();
    return;
  }
  if (now_ns - last_check_ns_ < kCheckInterval) return;
  last_check_ns_ = now_ns;
  pollfd check{fd_, POLLIN, 0};
  if (poll(&check, 1, 0) == 1) Read(now_ns);
}

std::int64_t KeyInput::ExpiryAt() const {
  if (!alive_) return -1;
  switch (decoder_.Waiting()) {
    case KeyDecoder::Pending::None:
      return -1;
    case KeyDecoder::Pending::LoneEscape:
      return pending_since_ns_ + kLoneEscapeWait;
    case KeyDecoder::Pending::PartialSequence:
      break;
  }
  return pending_since_ns_ + kPartialSequenceWait;
}

}  // namespace tarbelo::terminal
