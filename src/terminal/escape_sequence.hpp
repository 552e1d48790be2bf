// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fields of one complete CSI or SS3 sequence, split out of its bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarbelo::terminal {

struct EscapeSequence {
  static constexpr std::size_t kMaxParams = 8;
  static constexpr std::size_t kMaxSubParams = 4;

  char introducer = '[';  // '[' for CSI, 'O' for SS3
  char marker = 0;        // a leading private marker: '<', '=', '>' or '?'
  char intermediate = 0;  // the last intermediate byte, e.g. '$'
  char final = 0;
  int param_count = 0;  // 0 when no parameter bytes were sent at all
  // params[i][0] is the value, params[i][1..] its colon-separated sub-parameters; 0 when omitted.
  std::array<std::array<std::uint32_t, kMaxSubParams>, kMaxParams> params{};
  std::array<std::uint8_t, kMaxParams> sub_counts{};  // how many fields params[i] holds

  std::uint32_t Param(int index, std::uint32_t fallback) const {
    if (index < 0 || index >= param_count) return fallback;
    const auto value = params[static_cast<std::size_t>(index)][0];
    return value != 0 ? value : fallback;
  }
  std::uint32_t Sub(int index, int sub, std::uint32_t fallback) const {
    if (index < 0 || index >= param_count || sub < 0) return fallback;
    const auto i = static_cast<std::size_t>(index);
    const auto s = static_cast<std::size_t>(sub);
    return s < sub_counts[i] && params[i][s] != 0 ? params[i][s] : fallback;
  }
};

// Splits `body`: the bytes after the introducer, up to and including the final byte, which the
// caller has already checked against the grammar.
EscapeSequence ParseEscapeSequence(char introducer, std::string_view body);

}  // namespace tarbelo::terminal
