#include "engine/engine.hpp"

#include "screen/text_ops.hpp"

namespace tarbelo::engine {

namespace {

constexpr int kEscape = 27;
constexpr int kQuote = 34;

template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace

Engine::Engine(const Script& script, screen::ScreenServices& services)
    : script_(script), services_(services) {}

screen::Location Engine::LocationOf(Position position, int part) const {
  // Segment: the screen's place in the script; offset: the step, and the call within a wait loop.
  return {static_cast<std::uint16_t>(position.screen + 1),
          static_cast<std::uint16_t>(position.step * 0x20 + static_cast<std::size_t>(part))};
}

void Engine::Enter(EntryPoint screen) {
  position_ = {screen, 0};
  if (observer_) observer_->OnEnter(screen);
}

Engine::Flow Engine::Refuse(screen::Location location) {
  services_.ErrorStop(screen::kIllegalFunctionCall, location);
  error_stopped_ = true;
  return Flow{Flow::Kind::End};
}

std::optional<EntryPoint> Engine::Poll() { return services_.PollEvents(); }

RunEnd Engine::StopRun() {
  if (error_stopped_) return RunEnd::ErrorStop;
  switch (services_.StopRequested()) {
    case screen::Stop::Fault:
      services_.ErrorStop(services_.FaultMessage(), LocationOf(position_));
      return RunEnd::ErrorStop;
    case screen::Stop::EndOfInput:
      services_.EndProgram();
      return RunEnd::EndOfInput;
    case screen::Stop::NothingToWaitFor:
    case screen::Stop::None:
      break;
  }
  services_.EndProgram();
  return RunEnd::EndProgram;
}

RunEnd Engine::Run() {
  Enter(0);
  if (const auto target = Poll()) Enter(*target);
  while (true) {
    if (error_stopped_ || services_.StopRequested() != screen::Stop::None) return StopRun();
    const auto& steps = script_[static_cast<std::size_t>(position_.screen)].steps;
    if (position_.step >= steps.size()) {
      // Falling off a screen leads to the next one; after the last one the run is over.
      if (static_cast<std::size_t>(position_.screen) + 1 >= script_.size()) return StopRun();
      Enter(static_cast<EntryPoint>(position_.screen + 1));
      continue;
    }
    const Flow flow = Execute(steps[position_.step]);
    switch (flow.kind) {
      case Flow::Kind::Next:
        ++position_.step;
        break;
      case Flow::Kind::Escape:
        Enter(flow.target);
        break;
      case Flow::Kind::Transfer:
        Enter(flow.target);
        continue;  // the poll that transferred was this step's poll
      case Flow::Kind::End:
      case Flow::Kind::Stay:
        return StopRun();
    }
    if (error_stopped_ || services_.StopRequested() != screen::Stop::None) return StopRun();
    if (const auto target = Poll()) Enter(*target);
  }
}

void Engine::Draw(EntryPoint screen) {
  Enter(screen);
  for (const Step& current : script_[static_cast<std::size_t>(screen)].steps) {
    if (std::holds_alternative<step::SleepFor>(current) ||
        std::holds_alternative<step::WaitLoop>(current) ||
        std::holds_alternative<step::EndProgram>(current) || error_stopped_) {
      return;
    }
    Execute(current);
    ++position_.step;
  }
}

Engine::Flow Engine::Execute(const Step& current) {
  using Kind = Flow::Kind;
  auto& screen = services_.Screen();
  return std::visit(
      Overloaded{
          [](const step::Enter&) { return Flow{}; },
          [&](const step::ClearScreen&) {
            screen.ClearScreen();
            return Flow{};
          },
          [&](const step::AssignQuote&) {
            auto quote = screen::CharFromCode(kQuote);
            if (!quote) return Refuse(LocationOf(position_));
            quote_char_ = *quote;
            return Flow{};
          },
          [&](const step::SetColour& colour) {
            if (!screen.SetColour(colour.foreground, colour.background)) {
              return Refuse(LocationOf(position_));
            }
            return Flow{};
          },
          [&](const step::Locate& locate) {
            if (!screen.Locate(locate.row, locate.column)) return Refuse(LocationOf(position_));
            return Flow{};
          },
          [&](const step::Print& print) {
            const std::size_t last = print.pieces.size() - 1;
            for (std::size_t i = 0; i <= last; ++i) {
              const Piece& piece = print.pieces[i];
              screen.PrintText(piece.quote ? quote_char_ : piece.text,
                               i == last ? screen::Terminator::Newline
                                         : screen::Terminator::Semicolon);
            }
            return Flow{};
          },
          [&](const step::SleepFor& sleep) {
            services_.SleepFor(sleep.seconds);
            return Flow{};
          },
          [&](const step::EndProgram&) {
            services_.EndProgram();
            return Flow{Kind::End};
          },
          [&](const step::WaitLoop& loop) { return RunWaitLoop(loop); },
      },
      current);
}

Engine::Flow Engine::RunWaitLoop(const step::WaitLoop& loop) {
  while (true) {
    bool read_nothing = false;
    const Flow flow = WaitLoopPass(loop, position_, &read_nothing);
    if (flow.kind != Flow::Kind::Stay) return flow;
    if (services_.StopRequested() != screen::Stop::None) return Flow{Flow::Kind::End};
    // The loop never pauses while keys wait; with nothing to read it rests until something comes.
    if (read_nothing) {
      services_.Idle();
      if (services_.StopRequested() != screen::Stop::None) return Flow{Flow::Kind::End};
    }
  }
}

Engine::Flow Engine::WaitLoopPass(const step::WaitLoop& loop, Position position,
                                  bool* read_nothing) {
  using Kind = Flow::Kind;
  const std::string key = services_.ReadKey();
  if (services_.StopRequested() != screen::Stop::None) return Flow{Kind::End};
  *read_nothing = key.empty();
  const auto escape = screen::CharFromCode(kEscape);
  if (screen::TextsEqual(key, *escape)) {
    return Flow{Kind::Escape, static_cast<EntryPoint>(position.screen + 1)};
  }
  if (const auto target = Poll()) return Flow{Kind::Transfer, *target};
  int part = 1;
  for (const Binding& binding : loop.bindings) {
    if (!services_.ArmKeyTrap(binding.slot)) return Refuse(LocationOf(position, part));
    if (const auto target = Poll()) return Flow{Kind::Transfer, *target};
    if (!services_.BindKeyTrap(binding.slot, binding.target)) {
      return Refuse(LocationOf(position, part + 1));
    }
    if (const auto target = Poll()) return Flow{Kind::Transfer, *target};
    part += 2;
  }
  return Flow{Kind::Stay};
}

}  // namespace tarbelo::engine
