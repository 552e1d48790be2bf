// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every write of the run (the picture, the transcript, the printer) waits with the signal
// handlers' wake pipe: a terminating signal ends the run even while a write is stuck; other
// notes are left for the next wait.

#include <cstddef>
#include <string_view>

#include "terminal/fd_writer.hpp"

namespace tarbelo::terminal {

// `patience_ms` and `write_first` as in WritePolicy; never returns Woken.
WriteResult WriteForRun(int fd, std::string_view bytes, std::size_t chunk, int patience_ms,
                        bool write_first = false);

}  // namespace tarbelo::terminal
