// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/raw_mode.hpp"

#include <unistd.h>

#include <cerrno>

namespace tarbelo::terminal {

termios RawSettings(const termios& saved) {
  termios raw = saved;
  // Ctrl+S, Ctrl+Q, CR and bytes with the top bit set reach the reader unchanged, and a break no
  // longer interrupts.
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  // Frames carry their own CR LF; without output processing the driver copies them as a block.
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // ISIG stays on so the suspend character still stops the process, while the interrupt and quit
  // characters are disabled below and arrive as bytes.
  raw.c_lflag |= ISIG;
  raw.c_cflag = (raw.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS8;
  raw.c_cc[VINTR] = _POSIX_VDISABLE;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  // A read returns as soon as one byte has come, with no inter-byte timer.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

bool RawMode::Save(int fd) {
  if (tcgetattr(fd, &saved_) != 0) return false;
  fd_ = fd;
  return true;
}

bool RawMode::Enter() {
  if (fd_ < 0) return false;
  const termios raw = RawSettings(saved_);
  // TCSADRAIN applies the settings only after pending output has been sent; an EINTR retries.
  while (tcsetattr(fd_, TCSADRAIN, &raw) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

void RawMode::Restore() {
  // TCSAFLUSH also drops input that was typed but not yet read.
  Apply(saved_, TCSAFLUSH);
}

void RawMode::RestoreWithoutSignals() {
  termios quiet = saved_;
  // Signal characters stay off, so the restore cannot be interrupted by one typed meanwhile.
  quiet.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  Apply(quiet, TCSADRAIN);
}

void RawMode::Apply(const termios& settings, int when) const {
  if (fd_ < 0) return;
  while (tcsetattr(fd_, when, &settings) != 0 && errno == EINTR) {
  }
}

}  // namespace tarbelo::terminal
