// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/issue_script.hpp"

#include "content/issue.hpp"

namespace tarbelo::web {

// Built on the first call only; every later call returns that same script.
const engine::Script& IssueScript() {
  static const engine::Script script = content::BuildIssue();
  return script;
}

}  // namespace tarbelo::web
