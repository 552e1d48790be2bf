// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/run_write.hpp"

#include "terminal/signal_notes.hpp"

namespace tarbelo::terminal {

WriteResult WriteForRun(int fd, std::string_view bytes, std::size_t chunk, int patience_ms,
                        bool write_first) {
  WritePolicy policy;
  policy.write_first = write_first;
  policy.wake_fd = signals::WakeFd();
  policy.patience_ms = patience_ms;
  policy.chunk = chunk;
  WriteResult total;
  while (true) {
    const WriteResult part = WriteWaiting(fd, bytes.substr(total.written), policy);
    total.written += part.written;
    if (part.end != WriteEnd::Woken) {
      total.end = part.end;
      total.error = part.error;
      return total;
    }
    // The notes stay set for the next wait; only the wake bytes go, or the poll would spin.
    signals::DrainWake();
    if (signals::TerminatePending()) signals::EndNow();
  }
}

}  // namespace tarbelo::terminal
