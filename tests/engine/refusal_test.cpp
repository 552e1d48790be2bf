// SPDX-License-Identifier: GPL-3.0-or-later
// A refused screen or trap call stops the run by the error stop, reporting the step's location.

#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "support/scripted_console.hpp"

namespace tarbelo::engine {
namespace {

struct RefusalCase {
  const char* name;
  Step step;
  std::string address;  // screen 1, step 3 (0x60), and the call within a wait loop
};

TEST(Refusal, EndsInTheErrorStopAtTheStepsOwnLocation) {
  const RefusalCase cases[] = {
      {"locate outside the screen", step::Locate{26, 1}, "0001:0060"},
      {"colour out of range", step::SetColour{32, 0}, "0001:0060"},
      {"arming slot 26", step::WaitLoop{{{26, 0}}}, "0001:0061"},
      {"binding slot 0 (arming 0 arms every slot)", step::WaitLoop{{{0, 0}}}, "0001:0062"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A second screen, for the Escape of the wait loops to lead to.
    const Script script = {
        {"refused", {step::Enter{}, step::ClearScreen{}, step::AssignQuote{}, c.step}},
        {"next", {step::Enter{}}}};
    testing::ScriptedConsole console;
    console.SetStdoutIsConsole(false);
    screen::ScreenServices services(console);
    Engine engine(script, services);
    EXPECT_EQ(console.RunToEnd(engine), RunEnd::ErrorStop);
    EXPECT_EQ(console.Transcript(),
              "\r\nIllegal function call in module TARBELO  at address " + c.address + "\r\n");
    EXPECT_TRUE(console.Ended());
  }
}

}  // namespace
}  // namespace tarbelo::engine
