// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns the bytes a terminal sends for the keyboard into PC key events.
//
// Every byte goes through Feed; whole keys come out of Next in order, and the terminal's answers
// to the program's own queries come out of NextReply instead. A tail that may still grow into a
// longer sequence waits until more bytes come or the caller, after its timer ran out, calls Expire.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "screen/key_event.hpp"
#include "terminal/held_keys.hpp"
#include "terminal/terminal_reply.hpp"

namespace tarbelo::terminal {

class KeyDecoder {
 public:
  enum class Pending { None, LoneEscape, PartialSequence };

  // Keys held until Next takes them; one Feed of up to this many bytes never loses a key.
  static constexpr std::size_t kKeyCapacity = 4096;
  static constexpr std::size_t kReplyCapacity = 16;

  // utf8 false: bytes from 0x80 up belong to a code page nobody told us about and are dropped.
  explicit KeyDecoder(bool utf8);

  // Any split of the stream is fine, one byte at a time included.
  void Feed(std::string_view bytes);
  std::optional<screen::KeyEvent> Next();
  std::optional<TerminalReply> NextReply();

  // What the undecoded tail is waiting for: a lone Escape wants a short wait, a sequence a longer
  // one.
  Pending Waiting() const;
  // Nothing to take and nothing half read: the cheap test callers make between steps.
  bool Idle() const { return key_count_ == 0 && pending_size_ == 0 && skip_ == Skip::None; }
  // The wait ran out: a lone ESC becomes Escape, a partial ESC [ becomes Alt+[ and the rest is
  // read again, a partial UTF-8 character is dropped.
  void Expire();
  // With the kitty flags pushed, Escape comes as CSI 27 u, so a bare ESC always starts a sequence.
  void SetKittyActive(bool active);

 private:
  enum class Skip : std::uint8_t { None, SequenceTail, String };

  void Decode(bool expired);
  std::size_t SkipTail(std::string_view bytes, bool& ended) const;
  void PushKey(const screen::KeyEvent& key);
  void PushReply(const TerminalReply& reply);

  bool utf8_;
  bool kitty_active_ = false;
  Skip skip_ = Skip::None;
  HeldKeys held_;

  std::array<char, 256> pending_{};
  std::size_t pending_size_ = 0;

  std::array<screen::KeyEvent, kKeyCapacity> keys_{};
  std::size_t key_head_ = 0;
  std::size_t key_count_ = 0;

  std::array<TerminalReply, kReplyCapacity> replies_{};
  std::size_t reply_head_ = 0;
  std::size_t reply_count_ = 0;
};

}  // namespace tarbelo::terminal
