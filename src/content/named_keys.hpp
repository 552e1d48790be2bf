// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The function keys a screen names for the reader, each with what it does there, read from the
// very texts the screen is drawn from: a page's hint row ("F1-Seguir F2-Menú principal") and the
// menu's option lines ("(F1) Editorial").

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "engine/script.hpp"

namespace tarbelo::content {

struct NamedKey {
  int function_key = 0;      // 1 for F1
  std::string_view meaning;  // UTF-8, as the screen says it: "Seguir", "Editorial"
};

// At most the menu's five: F1-F4 and F10.
struct NamedKeys {
  std::array<NamedKey, 5> keys{};
  std::size_t count = 0;

  std::span<const NamedKey> View() const& { return {keys.data(), count}; }
  // A view of a temporary would outlive it (a range-for over NamedKeysOf(...).View() did).
  std::span<const NamedKey> View() const&& = delete;
};

// None on the title and the acknowledgements, which name no key.
NamedKeys NamedKeysOf(engine::EntryPoint screen);

}  // namespace tarbelo::content
