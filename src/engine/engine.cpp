// SPDX-License-Identifier: GPL-3.0-or-later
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

// The exit status of a run that ended this way.
int ExitStatus(RunEnd end) {
  return end == RunEnd::ErrorStop ? 1 : 0;
}

}  // namespace

Engine::Engine(const Script& script, screen::ScreenServices& services)
    : Engine(CheckedScript(script), services) {}

Engine::Engine(const CheckedScript& checked, screen::ScreenServices& services)
    : script_(checked.Steps()), services_(services), problems_(checked.Problems()) {}

screen::Location Engine::LocationOf(std::size_t part) const {
  const Position& position = position_;
  // Segment: the screen's place in the script; offset: the step, and the call within a wait loop.
  return {static_cast<std::uint16_t>(position.screen + 1),
          static_cast<std::uint16_t>(position.step * 0x20 + part)};
}

void Engine::Enter(EntryPoint screen) {
  position_ = {screen, 0};
  call_ = 0;
  if (observer_) observer_->OnEnter(screen);
}

void Engine::Refuse(screen::Location location) {
  services_.ErrorStop(screen::kIllegalFunctionCall, location);
}

// The one place where a run comes to its end: by the script, by a refusal, or by a stop that the
// services asked for. The services keep how it ended.
screen::Wait Engine::Resume() {
  if (!problems_.empty()) return {screen::Wait::Kind::End, {}, kBadScriptStatus};
  while (true) {
    // Most turns of this loop run a step with no wait under way: that test stays inline.
    if (services_.Waiting()) {
      if (const auto wait = services_.Continue()) return *wait;
    }
    if (const auto end = services_.Outcome()) {
      return {screen::Wait::Kind::End, {}, ExitStatus(*end)};
    }
    if (services_.StopRequested() != screen::Stop::None) {
      Stop();
      continue;
    }
    Advance();
  }
}

void Engine::Stop() {
  switch (services_.StopRequested()) {
    case screen::Stop::Fault:
      services_.ErrorStop(services_.FaultMessage(), LocationOf());
      return;
    case screen::Stop::EndOfInput:
      services_.EndProgram(RunEnd::EndOfInput);
      return;
    case screen::Stop::NothingToWaitFor:
    case screen::Stop::None:
      break;
  }
  services_.EndProgram();
}

void Engine::Advance() {
  switch (stage_) {
    case Stage::Start:
      Enter(0);
      stage_ = Stage::Poll;
      return;
    case Stage::Poll: {
      const auto target = services_.PollEvents();
      if (services_.Waiting()) return;  // paused: this poll is asked again when the pause ends
      // A transfer; the poll that transferred was the poll of the step before.
      if (target) Enter(*target);
      stage_ = Stage::Running;
      return;
    }
    case Stage::Running:
      break;
  }
  const auto& steps = script_[static_cast<std::size_t>(position_.screen)].steps;
  if (position_.step < steps.size()) {
    RunStep(steps[position_.step]);
    return;
  }
  // Falling off a screen leads to the next one; after the last one the run is over.
  if (static_cast<std::size_t>(position_.screen) + 1 >= script_.size()) {
    services_.EndProgram();
    return;
  }
  Enter(static_cast<EntryPoint>(position_.screen + 1));
}

void Engine::RunStep(const Step& current) {
  if (const auto* loop = std::get_if<step::WaitLoop>(&current)) {
    RunWaitLoopCall(*loop);
    return;
  }
  Execute(current);
  ++position_.step;
  stage_ = Stage::Poll;
}

// A wait loop runs one call at a time, each followed by its poll: read a key, then arm and bind
// each offered key. A pass that read nothing rests until something may have arrived.
void Engine::RunWaitLoopCall(const step::WaitLoop& loop) {
  if (call_ == 0) {
    const std::string key = services_.ReadKey();
    if (services_.StopRequested() != screen::Stop::None) return;
    read_nothing_ = key.empty();
    if (screen::TextsEqual(key, *screen::CharFromCode(kEscape))) {
      Enter(static_cast<EntryPoint>(position_.screen + 1));
    } else {
      call_ = 1;
    }
    stage_ = Stage::Poll;
    return;
  }
  const std::size_t binding_index = (call_ - 1) / 2;
  if (binding_index >= loop.bindings.size()) {
    call_ = 0;
    if (read_nothing_) services_.Rest();
    return;
  }
  const Binding& binding = loop.bindings[binding_index];
  const bool ok = call_ % 2 == 1 ? services_.ArmKeyTrap(binding.slot)
                                 : services_.BindKeyTrap(binding.slot, binding.target);
  if (!ok) {
    Refuse(LocationOf(call_));
    return;
  }
  ++call_;
  stage_ = Stage::Poll;
}

void Engine::Draw(EntryPoint screen) {
  if (!problems_.empty() || screen < 0 || static_cast<std::size_t>(screen) >= script_.size()) {
    return;
  }
  Enter(screen);
  for (const Step& current : script_[static_cast<std::size_t>(screen)].steps) {
    if (Waits(current) || services_.Outcome()) return;
    Execute(current);
    ++position_.step;
  }
}

void Engine::Execute(const Step& current) {
  auto& screen = services_.Screen();
  std::visit(Overloaded{
                 [](const step::Enter&) {}, [&](const step::ClearScreen&) { screen.ClearScreen(); },
                 [&](const step::AssignQuote&) {
                   auto quote = screen::CharFromCode(kQuote);
                   if (!quote) {
                     Refuse(LocationOf());
                     return;
                   }
                   quote_char_ = *quote;
                 },
                 [&](const step::SetColour& colour) {
                   if (!screen.SetColour(colour.foreground, colour.background)) {
                     Refuse(LocationOf());
                   }
                 },
                 [&](const step::Locate& locate) {
                   if (!screen.Locate(locate.row, locate.column)) Refuse(LocationOf());
                 },
                 [&](const step::Print& print) {
                   // Never empty: the script check sees to it.
                   const std::size_t last = print.pieces.size() - 1;
                   for (std::size_t i = 0; i <= last; ++i) {
                     const Piece& piece = print.pieces[i];
                     screen.PrintText(
                         piece.quote ? quote_char_ : piece.text,
                         i == last ? screen::Terminator::Newline : screen::Terminator::Semicolon);
                   }
                 },
                 [&](const step::SleepFor& sleep) { services_.SleepFor(sleep.seconds); },
                 [&](const step::EndProgram&) { services_.EndProgram(); },
                 [](const step::WaitLoop&) {},  // run call by call by RunWaitLoopCall
             },
             current);
}

}  // namespace tarbelo::engine
