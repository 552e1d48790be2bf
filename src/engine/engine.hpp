// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the script: one program counter, one loop. A transfer only overwrites the counter, so the
// abandoned screen leaves nothing behind and any number of transfers run in constant memory.
//
// The run never blocks. How a platform drives it:
//
//   screen::ScreenServices services(console);   // console: the platform's screen::Console
//   engine::Engine engine(script, services);
//   screen::Wait wait = engine.Resume();
//   while (wait.kind != screen::Wait::Kind::End) {
//     ...wait until what `wait` names has come...
//     wait = engine.Resume();
//   }
//   return wait.exit_status;
//
// Resume() runs the script until it must wait, shows the screen (Console::Present) and returns
// what it waits for:
//   KeyEvent   the next key event (a wait loop with nothing to read, the pause, "Hit any key");
//   Time       the next key event or `deadline` on the Console::Now clock (a timed SleepFor, the
//              short pause of the error stop that discards keys);
//   StdinByte  the next key event or a byte, or the end, of redirected standard input;
//   End        nothing ever again: `exit_status` is 1 after an error stop, 70 when the script
//              failed its check (Problems() says why; nothing ran), 0 for every other end.
// Key events are always welcome: in every kind but End, the platform makes a key event that
// arrives available through Console::NextKeyEvent and calls Resume() again. It also calls it
// when the deadline has passed or standard input has something. Calling it early (nothing has
// arrived, the time has not come) changes nothing and returns the same wait; calling it after
// End returns End again. The platform may deliver key events only between calls; the terminal
// also hands them over while the script runs, as the PC's keyboard did.
//
// No threads, no exceptions: the run is a state machine whose whole state is the members below.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/script.hpp"
#include "engine/script_check.hpp"
#include "screen/services.hpp"
#include "screen/wait.hpp"

namespace tarbelo::engine {

using screen::RunEnd;

// Told when a screen is entered; tests and tools follow the run with it.
class EngineObserver {
 public:
  virtual void OnEnter(EntryPoint screen) = 0;

 protected:
  ~EngineObserver() = default;
};

struct Position {
  EntryPoint screen = 0;
  std::size_t step = 0;
};

inline constexpr int kBadScriptStatus = 70;

class Engine {
 public:
  // The script is checked here; a script with problems never runs.
  Engine(const Script& script, screen::ScreenServices& services);
  // A script checked already: its problems are taken as they were found.
  Engine(const CheckedScript& checked, screen::ScreenServices& services);

  void SetObserver(EngineObserver* observer) { observer_ = observer; }

  // Runs from where the run stands until it must wait; see above.
  screen::Wait Resume();
  // How the run ended, once it has (a script with problems never runs, so never ends).
  std::optional<RunEnd> Outcome() const { return services_.Outcome(); }
  // What is wrong with the script, if anything: one line each.
  const std::vector<std::string>& Problems() const { return problems_; }

  // Draws one screen, from its EntryPoint up to its first wait, with no keys: for pictures and
  // tests of what a screen shows.
  void Draw(EntryPoint screen);

 private:
  // Where the run stands between two calls: about to run a step (or a call within a wait loop),
  // or about to run the poll that follows one.
  enum class Stage { Start, Running, Poll };

  void Advance();
  void RunStep(const Step& current);
  void RunWaitLoopCall(const step::WaitLoop& loop);
  void Execute(const Step& current);
  void Refuse(screen::Location location);  // ErrorStop: Illegal function call
  void Stop();
  void Enter(EntryPoint screen);
  // Where the run stands now, for the error report.
  screen::Location LocationOf(std::size_t part = 0) const;

  const Script& script_;
  screen::ScreenServices& services_;
  std::vector<std::string> problems_;
  EngineObserver* observer_ = nullptr;
  Position position_;
  Stage stage_ = Stage::Start;
  // Within a wait loop: 0 reads a key, 2n+1 and 2n+2 arm and bind the n-th offered key.
  std::size_t call_ = 0;
  bool read_nothing_ = false;  // this pass of the wait loop read no key
  std::string quote_char_;
};

}  // namespace tarbelo::engine
