// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two text operations of the script: a one-character text from a code, and text equality.

#include <optional>
#include <string>
#include <string_view>

namespace tarbelo::screen {

// The one-character text holding `code`, or nothing for a code outside 0-255 (a refused call).
std::optional<std::string> CharFromCode(int code);

// True exactly when both texts have the same length and the same bytes.
inline bool TextsEqual(std::string_view a, std::string_view b) {
  return a == b;
}

}  // namespace tarbelo::screen
