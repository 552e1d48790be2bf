// SPDX-License-Identifier: GPL-3.0-or-later
// The script is checked before it runs: a mistake in the content is a message, and such a script
// never runs.

#include "engine/script_check.hpp"

#include <gtest/gtest.h>

#include "content/issue.hpp"
#include "engine/engine.hpp"
#include "support/scripted_console.hpp"

namespace tarbelo::engine {
namespace {

// CheckScript returns one message per problem it finds, so the issue as built must give an empty
// list.
TEST(ScriptCheck, TheIssueHasNoProblems) {
  EXPECT_EQ(CheckScript(content::BuildIssue()), std::vector<std::string>{});
}

// One malformed script and the only message CheckScript must report for it.
struct BadScript {
  const char* name;
  Script script;
  std::string problem;
};

TEST(ScriptCheck, NamesEachMistakeAndWhereItIs) {
  const BadScript cases[] = {
      {"no screen at all", {}, "the script has no screen"},
      {"a print with no piece",
       {{"first", {step::Enter{}, step::Print{}}}},
       "screen 0 (first), step 1: a print with nothing to print"},
      {"a wait loop on the last screen: its Escape leads nowhere",
       {{"first", {step::Enter{}}}, {"last", {step::Enter{}, step::WaitLoop{}}}},
       "screen 1 (last), step 1: a wait loop on the last screen"},
      {"a key that leads past the last screen",
       {{"first", {step::Enter{}, step::WaitLoop{{{1, 2}}}}}, {"last", {step::Enter{}}}},
       "screen 0 (first), step 1: key 1 leads to screen 2, which does not exist"},
      {"a key that leads before the first screen",
       {{"first", {step::Enter{}, step::WaitLoop{{{3, -1}}}}}, {"last", {step::Enter{}}}},
       "screen 0 (first), step 1: key 3 leads to screen -1, which does not exist"},
  };
  // Each case holds exactly one mistake, so the expected result is a one-element list. Steps count
  // from the Enter at 0; in the case {1, 2} with two screens, indices 0 and 1, key 1 points at
  // screen 2.
  for (const BadScript& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CheckScript(c.script), std::vector<std::string>{c.problem});
  }
}

// One screen with a wait loop is also the last screen, so the check finds one problem.
TEST(ScriptCheck, AScriptWithProblemsNeverRuns) {
  const Script script = {{"only", {step::Enter{}, step::ClearScreen{}, step::WaitLoop{}}}};
  testing::ScriptedConsole console;
  screen::ScreenServices services(console);
  Engine engine(script, services);
  engine.SetObserver(&console);
  // A script with problems makes the first Resume end with kBadScriptStatus. The engine visits no
  // screen and presents nothing.
  const screen::Wait end{screen::Wait::Kind::End, {}, kBadScriptStatus};
  EXPECT_EQ(engine.Resume(), end);
  EXPECT_EQ(engine.Problems().size(), 1u);
  EXPECT_TRUE(console.Visited().empty());
  EXPECT_EQ(console.Presents(), 0);
}

}  // namespace
}  // namespace tarbelo::engine
