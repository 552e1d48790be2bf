// SPDX-License-Identifier: GPL-3.0-or-later
// Tarbelo Orbenatila, issue Nº 1: the magazine on the terminal. It takes no command line.

#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "content/issue.hpp"
#include "engine/engine.hpp"
#include "engine/script_check.hpp"
#include "screen/services.hpp"
#include "terminal/posix_console.hpp"

namespace {

// Whoever started us may have left standard input, output or error closed. The next file or
// pipe opened would take that number and be read as keys or written as the transcript; an open
// /dev/null holds the place instead, so a closed input reads as an empty one.
void HoldStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int held = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (held >= 0 && held != fd) close(held);  // a lower number was free after all
  }
}

// The program has no settings: the locale says whether the terminal speaks UTF-8.
bool LocaleIsUtf8() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

bool TermIsLinuxConsole() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::strncmp(term, "linux", 5) == 0;
}

// Write errors come back as EPIPE, so that the terminal is handed back before the run ends.
// Returns whether SIGPIPE had its default action, which the end then takes.
bool IgnoreSigpipe() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction before {};
  sigaction(SIGPIPE, &ignore, &before);
  return before.sa_handler != SIG_IGN;
}

}  // namespace

int main() {
  using namespace tarbelo;
  HoldStandardDescriptors();
  terminal::ConsoleSetup setup;
  setup.utf8 = LocaleIsUtf8();
  setup.linux_console = TermIsLinuxConsole();
  setup.sigpipe_default = IgnoreSigpipe();
  // Keys come from the terminal even when standard input is redirected.
  setup.key_fd =
      isatty(STDIN_FILENO) == 1 ? STDIN_FILENO : open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);

  const engine::Script script = content::BuildIssue();
  const engine::CheckedScript checked(script);
  // A mistake in the content is told before the terminal is touched.
  if (const auto& problems = checked.Problems(); !problems.empty()) {
    for (const std::string& problem : problems) {
      std::fprintf(stderr, "tarbelo: %s\n", problem.c_str());
    }
    return engine::kBadScriptStatus;
  }
  terminal::PosixConsole console(setup);
  screen::ScreenServices services(console);
  engine::Engine engine(checked, services);
  // The one wait of the program: the run says what it waits for, the console waits for it.
  screen::Wait wait = engine.Resume();
  while (wait.kind != screen::Wait::Kind::End) {
    console.Await(wait);
    wait = engine.Resume();
  }
  return wait.exit_status;  // the console hands the terminal back as it goes
}
