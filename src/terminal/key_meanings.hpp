// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What bytes and complete sequences from the terminal mean as PC keys.

#include <cstdint>
#include <optional>

#include "screen/key_event.hpp"
#include "terminal/escape_sequence.hpp"
#include "terminal/terminal_reply.hpp"

namespace tarbelo::terminal {

// The key a byte below 0x80 stands for: controls and printable ASCII. Ctrl+S and Ctrl+P come back
// as Ctrl+Num Lock and Ctrl+Print Screen.
screen::KeyEvent KeyForByte(std::uint8_t byte);

// The key for a typed Unicode character: ASCII on its US key, other code page 437 characters with
// scan code 0 (as Alt+keypad typing gives them); nothing when code page 437 cannot show it.
std::optional<screen::KeyEvent> KeyForCharacter(char32_t character);

// The Shift/Ctrl/Alt bits of an xterm or kitty modifier parameter (1 + bits); lock bits ignored.
std::uint8_t ModifiersFromParam(std::uint32_t param);

// Ctrl+S is the pause key and Ctrl+P the printer echo toggle on the PC this program shows.
void ApplyPcSpecials(screen::KeyEvent& key);

struct SequenceMeaning {
  std::optional<screen::KeyEvent> key = std::nullopt;
  std::optional<TerminalReply> reply = std::nullopt;
  // A kitty CSI u report names its key by a code that its repeats and its release carry too,
  // whatever the modifiers are by then; 0 for every other form.
  std::uint32_t kitty_code = 0;
  bool repeat = false;
};

// A complete CSI or SS3 sequence: a key, a reply, or nothing (swallowed). kitty_active: the kitty
// keyboard flags are pushed, which changes what CSI P means.
SequenceMeaning InterpretSequence(const EscapeSequence& sequence, bool kitty_active);

// A kitty protocol CSI ... u key report, or nothing for keys the PC keyboard does not have.
std::optional<screen::KeyEvent> KittyKey(const EscapeSequence& sequence);

}  // namespace tarbelo::terminal
