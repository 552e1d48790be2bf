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

// A script together with what CheckScript found in it: the program checks its script before it
// touches the terminal, and the engine then takes the result instead of checking again.
class CheckedScript {
 public:
  // `script` must outlive this and every engine made from it.
  explicit CheckedScript(const Script& script) : script_(script), problems_(CheckScript(script)) {}
  const Script& Steps() const { return script_; }
  const std::vector<std::string>& Problems() const { return problems_; }

 private:
  const Script& script_;
  std::vector<std::string> problems_;
};

}  // namespace tarbelo::engine
