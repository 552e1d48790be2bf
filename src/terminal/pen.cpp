// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/pen.hpp"

#include "terminal/byte_sink.hpp"

namespace tarbelo::terminal {
namespace {

// The PC orders colour bits blue, green, red; ANSI orders them red, green, blue.
constexpr int Ansi(int pc) {
  // Swaps bits 0 and 2 and keeps bit 1, so PC 1 becomes ANSI 4 and PC 6 (bits 2 and 4) becomes
  // ANSI 3.
  return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2);
}
constexpr int ForegroundSgr(int pc) {
  // Bit 8 picks the bright range 90-97 over 30-37: PC 14 gives 90 + Ansi(6) = 93.
  return (pc & 8 ? 90 : 30) + Ansi(pc & 7);
}
constexpr int BackgroundSgr(int pc) {
  return 40 + Ansi(pc & 7);
}

// The parameters of one SGR sequence.
struct SgrParams {
  std::array<int, 5> values{};
  std::size_t count = 0;

  // There is no bound check; PenChange adds at most five values (0, foreground, background, 5, 7),
  // the array's size.
  void Add(int value) { values[count++] = value; }
  std::size_t Bytes() const {
    if (count == 0) return 0;
    // For {0, 97}: 3 + 1 separator + 1 + 2 digits = 7 bytes, ESC [ 0 ; 9 7 m.
    std::size_t bytes = 3 + (count - 1);  // ESC [ ... m and the ';'s
    for (std::size_t i = 0; i < count; ++i) bytes += DecimalDigits(values[i]);
    return bytes;
  }
  char* Write(char* at) const {
    if (count == 0) return at;
    *at++ = '\x1b';
    *at++ = '[';
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) *at++ = ';';
      at = WriteNumber(values[i], at);
    }
    *at++ = 'm';
    return at;
  }
};

SgrParams PenChange(PenKey from_key, PenKey to_key) {
  if (from_key == to_key) return {};
  const Pen to = PenOf(to_key);
  SgrParams reset;
  reset.Add(0);
  if (to.foreground >= 0) reset.Add(ForegroundSgr(to.foreground));
  if (to.background >= 0) reset.Add(BackgroundSgr(to.background));
  if (to.blink) reset.Add(5);
  if (to.reverse) reset.Add(7);
  // An unknown pen cannot be decoded, so only the full reset is sure to leave the terminal at
  // `to`.
  if (from_key == kUnknownPen) return reset;

  const Pen from = PenOf(from_key);
  SgrParams delta;
  bool needs_reset = false;
  if (from.foreground != to.foreground) {
    // The delta has no code for a default colour, so reaching one takes the reset.
    if (to.foreground < 0)
      needs_reset = true;
    else
      delta.Add(ForegroundSgr(to.foreground));
  }
  if (from.background != to.background) {
    if (to.background < 0)
      needs_reset = true;
    else
      delta.Add(BackgroundSgr(to.background));
  }
  if (from.blink != to.blink) delta.Add(to.blink ? 5 : 25);
  if (from.reverse != to.reverse) delta.Add(to.reverse ? 7 : 27);
  // On equal length the delta wins. Dropping only blink from {7, 0, blink} gives a 5-byte delta
  // {25}, against a 10-byte reset {0, 37, 40}.
  if (needs_reset || delta.Bytes() > reset.Bytes()) return reset;
  return delta;
}

}  // namespace

std::size_t PenChangeBytes(PenKey from, PenKey to) {
  return from == to ? 0 : PenChange(from, to).Bytes();
}

// Kept out of the per-cell loops: colours change far less often than cells.
[[gnu::noinline]] char* WritePenChange(PenKey from, PenKey to, char* at) {
  return PenChange(from, to).Write(at);
}

}  // namespace tarbelo::terminal
