// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/text_ops.hpp"

namespace tarbelo::screen {

// Codes 128-255 keep their byte value through the char cast: 200 becomes the byte 0xC8.
std::optional<std::string> CharFromCode(int code) {
  if (code < 0 || code > 255) return std::nullopt;
  return std::string(1, static_cast<char>(code));
}

}  // namespace tarbelo::screen
