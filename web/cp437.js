// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 437 for the page: the character each code shows (0 and 255 as a blank, as on the
// terminal), and the code a typed character has.

export const kCp437Glyphs =
  ' ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼' +
  ' !"#$%&\'()*+,-./0123456789:;<=>?' +
  '@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_' +
  '`abcdefghijklmnopqrstuvwxyz{|}~⌂' +
  'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ' +
  'áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐' +
  '└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀' +
  'αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ ';

// Typed characters: ASCII is itself; the rest as the glyph table shows them (a typed blank is
// the ordinary space, never code 0 or 255).
const kCodeOfChar = new Map();
for (let code = 254; code >= 128; --code) kCodeOfChar.set(kCp437Glyphs[code], code);

// The code page 437 code of one typed character, or 0 when the PC has none for it.
export function cp437FromChar(ch) {
  if (ch.length !== 1) return 0;
  const unicode = ch.charCodeAt(0);
  if (unicode < 0x80) return unicode;
  return kCodeOfChar.get(ch) ?? 0;
}
