// Tarbelo Orbenatila, issue Nº 1: the magazine on the terminal. It takes no command line.

#include <cstdio>

#include "content/issue.hpp"
#include "engine/engine.hpp"
#include "engine/script_check.hpp"
#include "screen/services.hpp"
#include "terminal/posix_console.hpp"

int main() {
  using namespace tarbelo;
  const engine::Script script = content::BuildIssue();
  // A mistake in the content is told before the terminal is touched.
  if (const auto problems = engine::CheckScript(script); !problems.empty()) {
    for (const std::string& problem : problems) {
      std::fprintf(stderr, "tarbelo: %s\n", problem.c_str());
    }
    return engine::kBadScriptStatus;
  }
  terminal::PosixConsole console;
  screen::ScreenServices services(console);
  engine::Engine engine(script, services);
  // The one wait of the program: the run says what it waits for, the console waits for it.
  screen::Wait wait = engine.Resume();
  while (wait.kind != screen::Wait::Kind::End) {
    console.Await(wait);
    wait = engine.Resume();
  }
  return wait.exit_status;  // the console hands the terminal back as it goes
}
