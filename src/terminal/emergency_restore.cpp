// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/emergency_restore.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

namespace tarbelo::terminal::signals {

namespace {

constexpr std::size_t kEmergencyCapacity = 128;

// A crash may come at any moment, even while these are being written: the handler reads them
// only while `emergency_armed` is set, and the fences keep the compiler from moving a write of
// them past the flag, on either side.
volatile sig_atomic_t emergency_armed = 0;
char emergency_bytes[kEmergencyCapacity];
std::size_t emergency_length = 0;
int emergency_out = -1;
int emergency_tty = -1;
termios emergency_settings{};

}  // namespace

// Never waits: the terminal may be the very thing that stopped taking bytes. The settings come
// back at once, not after the output.
void RunEmergencyRestore() {
  if (emergency_armed == 0) return;
  std::atomic_signal_fence(std::memory_order_acquire);
  // One write, and only to a descriptor on which it cannot block: POLLOUT would not promise room
  // for all the bytes. What the terminal does not take now is given up.
  if (emergency_out >= 0 && emergency_length > 0 &&
      (fcntl(emergency_out, F_GETFL) & O_NONBLOCK) != 0) {
    [[maybe_unused]] const ssize_t n = write(emergency_out, emergency_bytes, emergency_length);
  }
  if (emergency_tty >= 0) tcsetattr(emergency_tty, TCSANOW, &emergency_settings);
}

void OnCrash(int signal) {
  RunEmergencyRestore();
  // SA_RESETHAND gave the signal back its default action; it is delivered again on return (or
  // the faulting instruction repeats), which keeps the core dump.
  raise(signal);
}

void SetEmergencyRestore(int out_fd, std::string_view bytes, int tty_fd, const termios* saved) {
  ClearEmergencyRestore();
  const std::size_t length =
      bytes.size() < kEmergencyCapacity ? bytes.size() : kEmergencyCapacity - 1;
  std::memcpy(emergency_bytes, bytes.data(), length);
  emergency_length = length;
  emergency_out = out_fd;
  emergency_tty = -1;
  if (saved != nullptr && tty_fd >= 0) {
    emergency_settings = *saved;
    emergency_tty = tty_fd;
  }
  std::atomic_signal_fence(std::memory_order_release);
  emergency_armed = 1;
}

void ClearEmergencyRestore() {
  emergency_armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

}  // namespace tarbelo::terminal::signals
