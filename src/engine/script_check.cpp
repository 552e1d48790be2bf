// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/script_check.hpp"

#include <cstddef>
#include <limits>
#include <variant>

namespace tarbelo::engine {

namespace {

// Where a problem is, for the message: the screen's place and name, and the step.
std::string At(const Script& script, std::size_t screen, std::size_t step) {
  // For screen 3 step 5 this gives "screen 3 (", the screen's name, "), step 5: ", so every
  // message starts with where the problem is.
  return "screen " + std::to_string(screen) + " (" + script[screen].name + "), step " +
         std::to_string(step) + ": ";
}

}  // namespace

// Problems in steps are all collected, so one pass reports every bad step; an empty or oversized
// script is reported alone and returned at once.
std::vector<std::string> CheckScript(const Script& script) {
  std::vector<std::string> problems;
  if (script.empty()) {
    problems.emplace_back("the script has no screen");
    return problems;
  }
  // This must come before the cast below, so that the screen count and every valid target fit in
  // an EntryPoint.
  if (script.size() > static_cast<std::size_t>(std::numeric_limits<EntryPoint>::max())) {
    problems.emplace_back("the script has more screens than an EntryPoint can name");
    return problems;
  }
  const auto screens = static_cast<EntryPoint>(script.size());
  for (std::size_t screen = 0; screen < script.size(); ++screen) {
    const auto& steps = script[screen].steps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      if (const auto* print = std::get_if<step::Print>(&steps[i])) {
        // Engine::Execute takes pieces.size() - 1 as the last piece, which needs at least one
        // piece.
        if (print->pieces.empty()) {
          problems.push_back(At(script, screen, i) + "a print with nothing to print");
        }
      } else if (const auto* loop = std::get_if<step::WaitLoop>(&steps[i])) {
        // Escape leads to the next screen, so the last one has none to lead to.
        if (screen + 1 == script.size()) {
          // Escape enters the next screen by its place in the script, and after the last one there
          // is no screen to enter.
          problems.push_back(At(script, screen, i) + "a wait loop on the last screen");
        }
        for (const Binding& binding : loop->bindings) {
          // A target is used as an index into the script, so only 0 up to screens - 1 can be run.
          if (binding.target < 0 || binding.target >= screens) {
            problems.push_back(At(script, screen, i) + "key " + std::to_string(binding.slot) +
                               " leads to screen " + std::to_string(binding.target) +
                               ", which does not exist");
          }
        }
      }
    }
  }
  return problems;
}

}  // namespace tarbelo::engine
