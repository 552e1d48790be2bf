// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/stdin_reader.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace tarbelo::terminal {

screen::StdinRead StdinReader::ReadByte() {
  // The buffer is refilled only once it is used up and the end is not yet seen; the zero-timeout
  // poll keeps a shared, blocking descriptor from stalling the run.
  if (begin_ == end_ && !eof_) {
    // Standard input may be shared and blocking: look before reading.
    pollfd check{fd_, POLLIN, 0};
    const int ready = poll(&check, 1, 0);
    // POLLNVAL means the descriptor is not open, which counts as the end of input.
    if (ready == 1 && (check.revents & POLLNVAL)) {
      eof_ = true;
    } else if (ready == 1) {
      const ssize_t n = read(fd_, buffer_.data(), buffer_.size());
      if (n > 0) {
        begin_ = 0;
        end_ = static_cast<std::size_t>(n);
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        eof_ = true;
      }
    }
  }
  // Bytes already buffered go out before End, so input read ahead of end-of-file is still
  // delivered.
  if (begin_ < end_) {
    return {screen::StdinRead::Kind::Byte, static_cast<std::uint8_t>(buffer_[begin_++])};
  }
  if (eof_) return {screen::StdinRead::Kind::End, 0};
  return {screen::StdinRead::Kind::NotYet, 0};
}

}  // namespace tarbelo::terminal
