// SPDX-License-Identifier: GPL-3.0-or-later
// The issue with one fault: once the first page of chapter 1 is drawn, it places the cursor on
// row 26, which the screen has not. The run stops there with an error report, as a faulty script
// would.

#include "content/issue.hpp"
#include "web/issue_script.hpp"

namespace tarbelo::web {

const engine::Script& IssueScript() {
  static const engine::Script script = [] {
    engine::Script issue = content::BuildIssue();
    auto& steps = issue[static_cast<std::size_t>(content::ChapterStart(1))].steps;
    steps.insert(steps.end() - 1, engine::step::Locate{26, 1});  // before its wait loop
    return issue;
  }();
  return script;
}

}  // namespace tarbelo::web
