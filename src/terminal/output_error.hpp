// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the run ends when standard output, not being the terminal, stops taking the transcript.

namespace tarbelo::terminal {

// The way filters end: by SIGPIPE when the reader left (EPIPE) and `sigpipe_default`, else with
// one line on standard error and status 1. The terminal must have been handed back before.
[[noreturn]] void EndByOutputError(int error, bool sigpipe_default);

}  // namespace tarbelo::terminal
