// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/glyphs.hpp"

#include <array>

#include "screen/cp437.hpp"

namespace tarbelo::terminal {
namespace {

// ASCII look-alikes, row by row as in the code page: box lines become + - |, shades and
// blocks '#', accented letters lose the accent.
constexpr std::string_view kStandIns =
    " oo*+**o#o#*****"   // 0x00 ☺ ☻ ♥ ♦ ♣ ♠ • ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼
    "><|!PS-|^v><+-^v"   // 0x10 ► ◄ ↕ ‼ ¶ § ▬ ↨ ↑ ↓ → ← ∟ ↔ ▲ ▼
    " !\"#$%&'()*+,-./"  // 0x20
    "0123456789:;<=>?"   // 0x30
    "@ABCDEFGHIJKLMNO"   // 0x40
    "PQRSTUVWXYZ[\\]^_"  // 0x50
    "`abcdefghijklmno"   // 0x60
    "pqrstuvwxyz{|}~^"   // 0x70 ⌂
    "CueaaaaceeeiiiAA"   // 0x80 Ç ü é â ä à å ç ê ë è ï î ì Ä Å
    "EaAooouuyOUcLYPf"   // 0x90 É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    "aiounNao?--//!<>"   // 0xA0 á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
    "###|++++++|+++++"   // 0xB0 ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    "++++-++++++++-++"   // 0xC0 └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    "+++++++++++#####"   // 0xD0 ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    "aBGpSsutFOOd8fen"   // 0xE0 α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
    "=+><||/~o..vn2# ";  // 0xF0 ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ nbsp
static_assert(kStandIns.size() == 256);

struct GlyphTables {
  GlyphTable utf8{};
  GlyphTable ascii{};
};

const GlyphTables& Tables() {
  static const GlyphTables tables = [] {
    GlyphTables t;
    for (std::size_t code = 0; code < t.utf8.size(); ++code) {
      GlyphCode& u = t.utf8[code];
      u.size = static_cast<std::uint8_t>(
          screen::EncodeUtf8(screen::kCp437ToUnicode[code], u.bytes.data()));
      t.ascii[code].bytes[0] = kStandIns[code];
      t.ascii[code].size = 1;
    }
    return t;
  }();
  return tables;
}

}  // namespace

const GlyphTable& GlyphCodes(bool utf8) {
  return utf8 ? Tables().utf8 : Tables().ascii;
}

std::string_view GlyphBytes(std::uint8_t code, bool utf8) {
  const GlyphCode& e = GlyphCodes(utf8)[code];
  return {e.bytes.data(), e.size};
}

}  // namespace tarbelo::terminal
