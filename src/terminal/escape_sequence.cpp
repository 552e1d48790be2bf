// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/escape_sequence.hpp"

namespace tarbelo::terminal {

EscapeSequence ParseEscapeSequence(char introducer, std::string_view body) {
  EscapeSequence sequence;
  sequence.introducer = introducer;
  // With no final byte, every field keeps its empty value.
  if (body.empty()) return sequence;
  sequence.final = body.back();
  body.remove_suffix(1);
  // A private marker counts only as the first parameter byte.
  if (!body.empty() && body.front() >= '<' && body.front() <= '?') {
    sequence.marker = body.front();
    body.remove_prefix(1);
  }
  std::size_t param = 0;
  std::size_t sub = 0;
  for (char byte : body) {
    // Intermediate bytes open no parameter, and only the last one is kept.
    if (byte >= 0x20 && byte <= 0x2F) {
      sequence.intermediate = byte;
      continue;
    }
    if (sequence.param_count == 0) {
      sequence.param_count = 1;
      sequence.sub_counts[0] = 1;
    }
    // "1;5" gives param 0 = 1 and param 1 = 5, with param_count 2. A ninth parameter stops the
    // parse.
    if (byte == ';') {
      sub = 0;
      if (++param >= EscapeSequence::kMaxParams) break;  // the rest is of no use to a key
      sequence.param_count = static_cast<int>(param + 1);
      sequence.sub_counts[param] = 1;
    } else if (byte == ':') {
      if (++sub < EscapeSequence::kMaxSubParams)
        sequence.sub_counts[param] = static_cast<std::uint8_t>(sub + 1);
    } else if (byte >= '0' && byte <= '9' && sub < EscapeSequence::kMaxSubParams) {
      std::uint32_t& value = sequence.params[param][sub];
      // Growth stops once a value reaches 10,000,000, so it stays below 100,000,000 and fits in 32
      // bits.
      if (value < 10'000'000) value = value * 10 + static_cast<std::uint32_t>(byte - '0');
    }
  }
  return sequence;
}

}  // namespace tarbelo::terminal
