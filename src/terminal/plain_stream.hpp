// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program prints when standard output is not a terminal: the printed text alone,
// laid out as lines, with no escape sequences.

#include <string>
#include <string_view>

namespace tarbelo::terminal {

// What follows a print: a new line, nothing, or a move to the next print zone.
enum class StreamTerminator { Newline, Semicolon, Comma };

class PlainStream {
 public:
  PlainStream(int columns, bool utf8);

  // Appends `cp437_text` and its terminator to `out`. A text that does not fit in what is left of
  // the line starts a new one (unless the line is still empty); longer lines are never wrapped.
  void Print(std::string_view cp437_text, StreamTerminator terminator, std::string& out);

  // The column the next character goes to, from 1.
  int Column() const { return column_; }

 private:
  void NewLine(std::string& out);

  int columns_;
  bool utf8_;
  int column_ = 1;
};

}  // namespace tarbelo::terminal
