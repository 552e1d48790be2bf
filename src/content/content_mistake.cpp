// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/content_mistake.hpp"

#include <cstdio>
#include <cstdlib>

namespace tarbelo::content {

void ContentMistake(const char* what) {
#if defined(__wasi__)
  // The WebAssembly module has no output of its own: it traps, and its host reports the trap.
  (void)what;
#else
  std::fprintf(stderr, "tarbelo: a mistake in the issue's content: %s\n", what);
#endif
  std::abort();
}

}  // namespace tarbelo::content
