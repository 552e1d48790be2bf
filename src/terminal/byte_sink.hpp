// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Gathers a frame's bytes in a fixed buffer and hands them to a string in large pieces: a frame
// is built from a few bytes at a time, and growing a std::string that finely costs more than
// working out the frame.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "terminal/glyphs.hpp"

namespace tarbelo::terminal {

// How many digits WriteNumber writes for `n` (0 or more). Positions and SGR values are small:
// the count comes from comparisons, not divisions.
constexpr std::size_t DecimalDigits(int n) {
  if (n < 10) return 1;
  if (n < 100) return 2;
  if (n < 1000) return 3;
  std::size_t digits = 4;
  for (n /= 1000; n >= 10; n /= 10) ++digits;
  return digits;
}

// Writes `n` (0 or more) in decimal at `at`; returns the end.
inline char* WriteNumber(int n, char* at) {
  if (n < 10) {
    *at = static_cast<char>('0' + n);
    return at + 1;
  }
  if (n < 100) {
    at[0] = static_cast<char>('0' + n / 10);
    at[1] = static_cast<char>('0' + n % 10);
    return at + 2;
  }
  char digits[12];
  char* first = digits + sizeof digits;
  do {
    *--first = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  const auto size = static_cast<std::size_t>(digits + sizeof digits - first);
  std::memcpy(at, first, size);
  return at + size;
}

// Writes a glyph at `at`, padding and all, which is cheaper than copying exactly its size;
// returns the end of its real bytes.
inline char* WriteGlyph(const GlyphCode& glyph, char* at) {
  std::memcpy(at, glyph.bytes.data(), sizeof glyph.bytes);
  return at + glyph.size;
}

class ByteSink {
 public:
  // The most one Reserve or Claim may ask for.
  static constexpr std::size_t kMaxPiece = 2048;

  explicit ByteSink(std::string& out) : out_(out) {}
  ~ByteSink() { Flush(); }
  ByteSink(const ByteSink&) = delete;
  ByteSink& operator=(const ByteSink&) = delete;

  // Makes room for `bytes` (at most kMaxPiece) of Put calls that follow.
  void Reserve(std::size_t bytes) {
    if (static_cast<std::size_t>(end_ - at_) < bytes) Flush();
  }
  // For tight loops that write through a local pointer: room for `bytes` (at most kMaxPiece)
  // at the returned place, then Commit with the end of what was written.
  char* Claim(std::size_t bytes) {
    Reserve(bytes);
    return at_;
  }
  void Commit(char* end) { at_ = end; }

  void Put(char c) { *at_++ = c; }
  // Text of any length; the caller need not reserve for it.
  void Put(std::string_view text) {
    if (text.size() > kMaxPiece) {
      Flush();
      out_.append(text);
      return;
    }
    Reserve(text.size());
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
  }
  void PutNumber(int n) { at_ = WriteNumber(n, at_); }

  void Flush() {
    out_.append(buffer_, static_cast<std::size_t>(at_ - buffer_));
    at_ = buffer_;
  }

 private:
  static constexpr std::size_t kSize = 16384;

  std::string& out_;
  char buffer_[kSize];
  char* at_ = buffer_;
  // Short of the buffer's end by a glyph's padding, which may land past a reserved piece.
  char* const end_ = buffer_ + kSize - sizeof(GlyphCode::bytes);
};

}  // namespace tarbelo::terminal
