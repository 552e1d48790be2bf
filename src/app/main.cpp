// Tarbelo Orbenatila, issue Nº 1: the magazine on the terminal. It takes no command line.

#include "content/issue.hpp"
#include "engine/engine.hpp"
#include "screen/services.hpp"
#include "terminal/posix_console.hpp"

int main() {
  using namespace tarbelo;
  const engine::Script script = content::BuildIssue();
  terminal::PosixConsole console;
  screen::ScreenServices services(console);
  engine::Engine(script, services).Run();
  return 0;  // the run always ends in order; the console hands the terminal back
}
