#pragma once
// Runs the script: one program counter, one loop. A transfer only overwrites the counter, so the
// abandoned screen leaves nothing behind and any number of transfers run in constant memory.

#include <cstddef>
#include <optional>
#include <string>

#include "engine/script.hpp"
#include "screen/services.hpp"

namespace tarbelo::engine {

enum class RunEnd { EndProgram, EndOfInput, ErrorStop };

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

class Engine {
 public:
  Engine(const Script& script, screen::ScreenServices& services);

  void SetObserver(EngineObserver* observer) { observer_ = observer; }

  // Runs from the first screen until the run ends.
  RunEnd Run();
  // Draws one screen, from its EntryPoint up to its first wait, with no keys: for pictures and
  // tests of what a screen shows.
  void Draw(EntryPoint screen);

  // What one step, or one pass of a wait loop, leads to.
  struct Flow {
    enum class Kind { Next, Escape, Transfer, Stay, End } kind = Kind::Next;
    EntryPoint target = 0;
  };
  // One pass of a wait loop at `position`; Stay when it found nothing to act on.
  Flow WaitLoopPass(const step::WaitLoop& loop, Position position, bool* read_nothing);

 private:
  Flow Execute(const Step& current);
  Flow RunWaitLoop(const step::WaitLoop& loop);
  std::optional<EntryPoint> Poll();
  Flow Refuse(screen::Location location);  // ErrorStop: Illegal function call
  RunEnd StopRun();
  void Enter(EntryPoint screen);
  screen::Location LocationOf(Position position, int part = 0) const;

  const Script& script_;
  screen::ScreenServices& services_;
  EngineObserver* observer_ = nullptr;
  Position position_;
  std::string quote_char_;
  bool error_stopped_ = false;
};

}  // namespace tarbelo::engine
