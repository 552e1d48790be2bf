// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Splits the head of the terminal's byte stream into one token: a key, a reply, or something to
// drop, or tells that the head is not complete yet.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "screen/key_event.hpp"
#include "terminal/terminal_reply.hpp"

namespace tarbelo::terminal {

enum class TokenKind {
  Incomplete,  // more bytes may change the meaning
  Nothing,     // swallowed whole: unknown sequences, mouse, focus, unshowable characters
  Invalid,     // bytes that are not text: an invalid UTF-8 part
  Key,
  Reply,
  LongSequence,  // over-long CSI/SS3: drop up to its final byte
  String,        // OSC or DCS: drop up to its terminator
};

struct Token {
  TokenKind kind = TokenKind::Nothing;
  std::size_t length = 0;
  screen::KeyEvent key{};
  TerminalReply reply{};
  bool whole_sequence = false;   // a complete CSI/SS3 key, which an ESC in front makes Alt+key
  std::uint32_t kitty_code = 0;  // see SequenceMeaning
  bool repeat = false;
};

struct TokenContext {
  bool utf8 = true;
  bool kitty_active = false;
  bool expired = false;  // no more bytes will come: resolve what is incomplete
};

inline constexpr std::size_t kMaxSequenceLength = 64;

// `bytes` is not empty. Never Incomplete when context.expired.
Token NextToken(std::string_view bytes, const TokenContext& context);

}  // namespace tarbelo::terminal
