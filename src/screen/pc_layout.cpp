// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/pc_layout.hpp"

#include <array>

namespace tarbelo::screen {
namespace {

// One physical key: its set-1 scan code and the characters it types without and with Shift.
struct LayoutKey {
  std::uint8_t scan;
  char plain;
  char shifted;
};

// The typing keys of the US board, row by row.
constexpr LayoutKey kLayout[] = {
    {1, '\x1b', '\x1b'}, {2, '1', '!'},  {3, '2', '@'},    {4, '3', '#'},    {5, '4', '$'},
    {6, '5', '%'},       {7, '6', '^'},  {8, '7', '&'},    {9, '8', '*'},    {10, '9', '('},
    {11, '0', ')'},      {12, '-', '_'}, {13, '=', '+'},   {14, '\b', '\b'}, {15, '\t', '\t'},
    {16, 'q', 'Q'},      {17, 'w', 'W'}, {18, 'e', 'E'},   {19, 'r', 'R'},   {20, 't', 'T'},
    {21, 'y', 'Y'},      {22, 'u', 'U'}, {23, 'i', 'I'},   {24, 'o', 'O'},   {25, 'p', 'P'},
    {26, '[', '{'},      {27, ']', '}'}, {28, '\r', '\r'}, {30, 'a', 'A'},   {31, 's', 'S'},
    {32, 'd', 'D'},      {33, 'f', 'F'}, {34, 'g', 'G'},   {35, 'h', 'H'},   {36, 'j', 'J'},
    {37, 'k', 'K'},      {38, 'l', 'L'}, {39, ';', ':'},   {40, '\'', '"'},  {41, '`', '~'},
    {43, '\\', '|'},     {44, 'z', 'Z'}, {45, 'x', 'X'},   {46, 'c', 'C'},   {47, 'v', 'V'},
    {48, 'b', 'B'},      {49, 'n', 'N'}, {50, 'm', 'M'},   {51, ',', '<'},   {52, '.', '>'},
    {53, '/', '?'},      {57, ' ', ' '},
};

// known is false for a character that no key types; shifted is what that key gives with Shift
// held.
struct AsciiEntry {
  PcKey key;
  bool known = false;
  char shifted = 0;
};

// Each key fills its plain character's entry with shift false. When the shifted character differs,
// it also fills that character's entry with shift true. Both entries keep the shifted character.
// For {2, '1', '!'}: '1' gives scan 2 unshifted, '!' gives scan 2 shifted, and ShiftedAscii of
// either is '!'. Keys that type the same character both ways (Escape, Backspace, Tab, Enter,
// Space) get one unshifted entry.
constexpr std::array<AsciiEntry, 128> BuildAsciiTable() {
  std::array<AsciiEntry, 128> table{};
  for (const LayoutKey& key : kLayout) {
    table[static_cast<unsigned char>(key.plain)] = {{key.scan, false}, true, key.shifted};
    if (key.shifted != key.plain) {
      table[static_cast<unsigned char>(key.shifted)] = {{key.scan, true}, true, key.shifted};
    }
  }
  return table;
}

// Built at compile time, so lookups never run BuildAsciiTable.
constexpr std::array<AsciiEntry, 128> kAsciiTable = BuildAsciiTable();

}  // namespace

std::optional<PcKey> PcKeyForAscii(char32_t ascii) {
  if (ascii >= kAsciiTable.size() || !kAsciiTable[ascii].known) return std::nullopt;
  return kAsciiTable[ascii].key;
}

char32_t ShiftedAscii(char32_t ascii) {
  if (ascii >= kAsciiTable.size() || !kAsciiTable[ascii].known) return ascii;
  return static_cast<unsigned char>(kAsciiTable[ascii].shifted);
}

}  // namespace tarbelo::screen
