// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The script is data written by hand: it is checked once, before it runs, for what the engine
// takes for granted. A content mistake is then a clear message instead of a wild read.

#include <string>
#include <vector>

#include "engine/script.hpp"

namespace tarbelo::engine {

// One line per problem found; empty when the script can run.
std::vector<std::string> CheckScript(const Script& script);

}  // namespace tarbelo::engine
