// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys a kitty terminal reports as held down, so that a key's repeats and its release are
// the key its press was. A PC keyboard sends a key's own make and break codes whatever happens
// to Ctrl meanwhile: Ctrl+S is the pause key here, and S let go after Ctrl is still its release,
// not a press of S that would end the pause.

#include <array>
#include <cstddef>
#include <cstdint>

#include "screen/key_event.hpp"

namespace tarbelo::terminal {

class HeldKeys {
 public:
  // `key` as decoded from a report about the kitty key `code` (0: a report of another form,
  // passed through); returns the key it stands for.
  screen::KeyEvent Follow(std::uint32_t code, bool repeat, const screen::KeyEvent& key);

 private:
  struct Held {
    std::uint32_t code = 0;  // 0: a free slot
    screen::KeyEvent key{};
  };
  // More keys than anyone holds at once; a release that never came only costs its slot.
  static constexpr std::size_t kCapacity = 8;

  std::array<Held, kCapacity> held_{};
  std::size_t next_ = 0;  // the slot taken when none is free
};

}  // namespace tarbelo::terminal
