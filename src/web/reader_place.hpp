// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the reader stands, for the page around the screen: a short Spanish label of the screen
// and the keys that do something there, as the key traps stand now, with what they do.

#include <cstdint>
#include <string>

#include "engine/script.hpp"
#include "screen/key_traps.hpp"

namespace tarbelo::web {

// "Portada", "Menú principal", "Capítulo 2: Derechos y humanos, página 3 de 8", "Agradecimientos";
// UTF-8.
std::string PlaceLabel(engine::EntryPoint screen);

// One bit per key a page may offer as a button.
enum OfferedKey : std::uint32_t {
  kOffersF1 = 1u << 0,
  kOffersF2 = 1u << 1,
  kOffersF3 = 1u << 2,
  kOffersF4 = 1u << 3,
  kOffersF10 = 1u << 4,
  kOffersEscape = 1u << 5,
};

// F1-F4 and F10 when their trap is armed and bound (a binding left by an earlier screen counts:
// the key leads there); Escape when the screen reads keys, as it then leads to the next screen.
std::uint32_t OfferedKeys(const engine::ScreenScript& screen, const screen::KeyTraps& traps);

// The keys the page shows as buttons, one a line as "F1\tSeguir\n", in the order F1-F4, F10,
// Escape; UTF-8. An F key that works only because an earlier screen left it bound, but that this
// screen does not name, is not offered, as the reader of the PC would not know it. Escape is
// "Siguiente" where it leads on and "Terminar" on the acknowledgements, whose wait any key ends.
// Nothing once the run is ending: no key leads anywhere while an error report waits for any key.
std::string Offers(engine::EntryPoint place, const engine::ScreenScript& screen,
                   const screen::KeyTraps& traps, bool ending);

}  // namespace tarbelo::web
