// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The script the module runs: the issue, built once. The Node tests link a module of their own
// with another script here, to reach the ends the issue itself never reaches.

#include "engine/script.hpp"

namespace tarbelo::web {

const engine::Script& IssueScript();

}  // namespace tarbelo::web
