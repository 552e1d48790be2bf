// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ansi_model.hpp"

#include <algorithm>
#include <array>

#include "screen/cp437.hpp"

namespace tarbelo::test_support {
namespace {

// ANSI colour number -> PC colour (the red and blue bits trade places).
constexpr std::array<int, 8> kPcFromAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
// Valid only for 0..7; each caller subtracts 30, 40 or 90 from a parameter it has already checked
// lies in the matching range.
constexpr int PcFromAnsi(int ansi) {
  return kPcFromAnsi[static_cast<std::size_t>(ansi)];
}

// Formats bytes for error messages: ESC by name, other bytes below 0x20 as "^" and their decimal
// value, so a tab becomes "^9".
std::string Describe(std::string_view bytes) {
  std::string text;
  for (char c : bytes) {
    if (c == '\x1b')
      text += "ESC";
    else if (static_cast<unsigned char>(c) < 0x20)
      text += "^" + std::to_string(c);
    else
      text += c;
  }
  return text;
}

}  // namespace

// Cells are stored row by row, and smudged_ holds one flag per cell at the same index. Every cell
// starts with the fill glyph and default colours, and no cell is smudged.
AnsiModel::AnsiModel(int rows, int columns, std::uint8_t fill)
    : rows_(rows),
      columns_(columns),
      cells_(static_cast<std::size_t>(rows * columns)),
      smudged_(cells_.size(), false) {
  for (ModelCell& cell : cells_) cell.glyph = fill;
}

// Row and column are 1-based: on 80 columns, cell (2, 1) is index 80.
const ModelCell& AnsiModel::At(int row, int column) const {
  return cells_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
}

bool AnsiModel::Smudged(int row, int column) const {
  return smudged_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
}

ModelCell& AnsiModel::Cell(int row, int column) {
  return cells_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
}

// Only spaces are trimmed, so a '?' fill stays. For an all-space row, find_last_not_of gives npos,
// npos + 1 wraps to 0, and erase leaves "".
std::string AnsiModel::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= columns_; ++column)
    text += static_cast<char>(At(row, column).glyph);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

bool AnsiModel::PenIsDefault() const {
  return pen_.foreground == -1 && pen_.background == -1 && !pen_.blink && !pen_.reverse;
}

// ESC goes to Escape, which returns the index after its sequence. C0 controls and DEL go to
// Control, and printable ASCII prints directly. Higher bytes are decoded as UTF-8 and mapped to
// code page 437. An escape split across two calls is reported, not resumed.
void AnsiModel::Feed(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte == 0x1b) {
      at = Escape(bytes, at);
    } else if (byte < 0x20 || byte == 0x7f) {
      Control(bytes[at]);
      ++at;
    } else if (byte < 0x80) {
      Print(byte);
      ++at;
    } else {
      // UTF-8: the lead byte gives the length.
      const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
      char32_t unicode = length == 4 ? (byte & 0x07) : length == 3 ? (byte & 0x0F) : (byte & 0x1F);
      bool valid = length > 0 && at + length <= bytes.size();
      // Stops at the first non-continuation byte. For C3 A9 the lead leaves 0x03, then (0x03 << 6)
      // | 0x29 = 0xE9.
      for (std::size_t i = 1; valid && i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[at + i]);
        valid = (next & 0xC0) == 0x80;
        unicode = (unicode << 6) | (next & 0x3F);
      }
      const auto code = valid ? screen::Cp437FromUnicode(unicode) : std::nullopt;
      if (!code) {
        errors_.push_back("bad UTF-8 or glyph at byte " + std::to_string(at));
        // Skips the claimed length, or one byte for a stray continuation; a sequence cut off at
        // the end skips past it, which ends the loop.
        at += std::max<std::size_t>(length, 1);
        continue;
      }
      Print(*code);
      at += length;
    }
  }
}

// Only CR and LF are accepted, and both cancel a pending wrap. LF keeps the column and scrolls
// when the cursor is on the bottom row.
void AnsiModel::Control(char byte) {
  switch (byte) {
    case '\r':
      Effect();
      column_ = 1;
      pending_wrap_ = false;
      return;
    case '\n':
      Effect();
      pending_wrap_ = false;
      LineFeed();
      return;
    default:
      errors_.push_back("control byte " + std::to_string(static_cast<unsigned char>(byte)));
  }
}

// Only ESC [ is parsed; any other escape is logged and two bytes are skipped. A left-out parameter
// is -1, so "ESC[;5H" gives {-1, 5}.
std::size_t AnsiModel::Escape(std::string_view bytes, std::size_t at) {
  const std::size_t start = at;
  if (at + 1 >= bytes.size() || bytes[at + 1] != '[') {
    errors_.push_back("escape other than CSI: " + Describe(bytes.substr(at, 2)));
    return at + 2;
  }
  at += 2;
  const bool private_mode = at < bytes.size() && bytes[at] == '?';
  if (private_mode) ++at;
  std::vector<int> params;
  int value = -1;  // -1: parameter left out
  for (; at < bytes.size(); ++at) {
    const char c = bytes[at];
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value * 10) + (c - '0');
    } else if (c == ';') {
      params.push_back(value);
      value = -1;
    } else if (c >= 0x40 && c <= 0x7e) {
      // Pushed even when empty, so Csi always gets at least one parameter ("ESC[m" gives {-1}),
      // which is why the K and J cases may read params[0].
      params.push_back(value);
      Csi(private_mode, params, c);
      return at + 1;
    } else {
      break;
    }
  }
  errors_.push_back("unfinished or odd CSI: " + Describe(bytes.substr(start, at - start + 1)));
  return at + 1;
}

void AnsiModel::Csi(bool private_mode, const std::vector<int>& params, char final) {
  // Both -1 and 0 take the fallback, so "ESC[0;0H" homes just like "ESC[H".
  const auto param = [&params](std::size_t i, int fallback) {
    return i < params.size() && params[i] > 0 ? params[i] : fallback;
  };
  // Only a single-parameter h or l of 2026 (synchronized frame) or 25 (cursor visibility) is
  // accepted, and mode changes are not counted as effects. A nested set is logged but still
  // applied.
  if (private_mode) {
    const bool set = final == 'h';
    if (params.size() != 1 || (final != 'h' && final != 'l')) {
      errors_.push_back(std::string("private mode sequence ending ") + final);
    } else if (params[0] == 2026) {
      if (set && in_sync_) errors_.push_back("synchronized frame inside another");
      in_sync_ = set;
    } else if (params[0] == 25) {
      cursor_visible_ = set;
    } else {
      errors_.push_back("private mode " + std::to_string(params[0]));
    }
    return;
  }
  switch (final) {
    // Targets are clamped: "ESC[99;200H" on 25 x 80 lands at row 25, column 80.
    case 'H':
      Effect();
      row_ = std::clamp(param(0, 1), 1, rows_);
      column_ = std::clamp(param(1, 1), 1, columns_);
      pending_wrap_ = false;
      return;
    case 'C':
      Effect();
      column_ = std::min(column_ + param(0, 1), columns_);
      pending_wrap_ = false;
      return;
    case 'G':
      Effect();
      column_ = std::clamp(param(0, 1), 1, columns_);
      pending_wrap_ = false;
      return;
    case 'K':
      Effect();
      // Other modes are logged, yet the erase to the end of the line still happens.
      if (params[0] > 0) errors_.push_back("EL other than to the end of the line");
      Erase(row_, column_);
      pending_wrap_ = false;
      return;
    case 'J':
      Effect();
      if (params[0] > 0) errors_.push_back("ED other than to the end of the screen");
      Erase(row_, column_);
      for (int row = row_ + 1; row <= rows_; ++row) Erase(row, 1);
      pending_wrap_ = false;
      return;
    case 'm':
      Sgr(params);
      return;
    default:
      errors_.push_back(std::string("CSI ending ") + final);
  }
}

// Parameters apply left to right: "ESC[0;31;5m" resets, then sets a foreground, then blink. Bright
// foregrounds add 8 to the PC colour; bold, bright backgrounds and anything else are logged.
void AnsiModel::Sgr(const std::vector<int>& params) {
  for (int p : params) {
    if (p <= 0)
      pen_ = ModelCell{};
    else if (p == 5 || p == 25)
      pen_.blink = p == 5;
    else if (p == 7 || p == 27)
      pen_.reverse = p == 7;
    else if (p >= 30 && p <= 37)
      pen_.foreground = PcFromAnsi(p - 30);
    else if (p >= 90 && p <= 97)
      pen_.foreground = PcFromAnsi(p - 90) + 8;
    else if (p >= 40 && p <= 47)
      pen_.background = PcFromAnsi(p - 40);
    else if (p == 39)
      pen_.foreground = -1;
    else if (p == 49)
      pen_.background = -1;
    else
      errors_.push_back("SGR " + std::to_string(p));
  }
}

// At the last column the cursor stays put with a wrap pending. A later print logs this, then wraps
// and may scroll; moves, erases, CR and LF cancel the pending wrap silently.
void AnsiModel::Print(std::uint8_t glyph) {
  Effect();
  if (pending_wrap_) {
    errors_.push_back("printed while a wrap was pending at row " + std::to_string(row_));
    column_ = 1;
    LineFeed();
    pending_wrap_ = false;
  }
  ModelCell& cell = Cell(row_, column_);
  cell = pen_;
  cell.glyph = glyph;
  const bool block_or_shade = (glyph >= 0xB0 && glyph <= 0xB2) || (glyph >= 0xDB && glyph <= 0xDF);
  // Marks the up to eight neighbours, clipped to the grid. Printing never clears a flag, not even
  // on its own cell; only Erase does.
  for (int row = std::max(row_ - 1, 1); block_or_shade && row <= std::min(row_ + 1, rows_); ++row) {
    for (int column = std::max(column_ - 1, 1); column <= std::min(column_ + 1, columns_);
         ++column) {
      if (row != row_ || column != column_) {
        smudged_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))] = true;
      }
    }
  }
  if (column_ == columns_) {
    if (row_ == rows_) ++bottom_right_prints_;
    pending_wrap_ = true;
  } else {
    ++column_;
  }
}

// Rotating by one row's width moves the top row to the end, where Erase blanks it. The smudge
// flags rotate in step, so they stay with their cells.
void AnsiModel::LineFeed() {
  if (row_ < rows_) {
    ++row_;
    return;
  }
  ++scrolls_;
  std::rotate(cells_.begin(), cells_.begin() + columns_, cells_.end());
  std::rotate(smudged_.begin(), smudged_.begin() + columns_, smudged_.end());
  Erase(rows_, 1);
}

// Erased cells take the current background, as on terminals with background colour erase.
void AnsiModel::Erase(int row, int from_column) {
  for (int column = from_column; column <= columns_; ++column) {
    ModelCell& cell = Cell(row, column);
    cell = ModelCell{};
    cell.background = pen_.background;
    smudged_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))] = false;
  }
}

// Called before every print, move, erase, CR and LF, so these are exactly what outside_sync_
// counts.
void AnsiModel::Effect() {
  if (!in_sync_) ++outside_sync_;
}

}  // namespace tarbelo::test_support
