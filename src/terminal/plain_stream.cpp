// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/plain_stream.hpp"

#include "terminal/glyphs.hpp"

namespace tarbelo::terminal {
namespace {

constexpr int kZoneWidth = 14;

// Screen controls that have no meaning in a stream: bell, tab, home, clear, cursor moves.
constexpr bool Dropped(unsigned char byte) {
  return byte == 7 || byte == 9 || byte == 11 || byte == 12 || (byte >= 28 && byte <= 31);
}

}  // namespace

PlainStream::PlainStream(int columns, bool utf8) : columns_(columns), utf8_(utf8) {}

void PlainStream::Print(std::string_view cp437_text, StreamTerminator terminator,
                        std::string& out) {
  const int length = static_cast<int>(cp437_text.size());
  if (length > 0 && column_ != 1 && length > columns_ - column_ + 1) NewLine(out);
  for (const char c : cp437_text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 10 || byte == 13) {
      NewLine(out);
    } else if (!Dropped(byte)) {
      out += GlyphBytes(byte, utf8_);
      ++column_;
    }
  }
  switch (terminator) {
    case StreamTerminator::Newline:
      NewLine(out);
      break;
    case StreamTerminator::Semicolon:
      break;
    case StreamTerminator::Comma: {
      // The next zone starts after the current column; a zone needs all its 14 columns.
      const int spaces = kZoneWidth - (column_ - 1) % kZoneWidth;
      if (column_ + spaces - 1 + kZoneWidth > columns_) {
        NewLine(out);
      } else {
        out.append(static_cast<std::size_t>(spaces), ' ');
        column_ += spaces;
      }
      break;
    }
  }
}

void PlainStream::NewLine(std::string& out) {
  out += "\r\n";
  column_ = 1;
}

}  // namespace tarbelo::terminal
