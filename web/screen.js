// SPDX-License-Identifier: GPL-3.0-or-later
// The 80x25 picture: cells (char | attribute << 8) painted from the 8x16 font in the 16 VGA
// colours into one 720x400 image, as the PC's colour text mode drew it: each cell is 9 dots wide,
// the glyph's 8 and a ninth that is blank but for the line-drawing codes 0xC0-0xDF, where it
// repeats the eighth so that horizontal lines run through. The PC showed those 720x400 dots on a
// 4:3 screen (dots taller than wide). Only cells that changed since the last paint are drawn.
// The blink bit is ignored (the background is bits 4-6): blinking would need a timer while
// the magazine waits, and the magazine never sets it.

import { kCp437Glyphs } from './cp437.js';

export const kColumns = 80;
export const kRows = 25;
export const kCellWidth = 9;
export const kCellHeight = 16;
export const kWidth = kColumns * kCellWidth;
export const kHeight = kRows * kCellHeight;
// The shape of the PC's screen, on which the kWidth x kHeight dots were shown.
export const kAspect = 4 / 3;

// The codes whose ninth column repeats the eighth: the line-drawing characters.
const kFirstLineCode = 0xc0;
const kLastLineCode = 0xdf;

// The VGA text palette as RGB, in PC colour order.
export const kPalette = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa, 0x555555,
  0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];

// Bytes from base64 (atob skips the line breaks).
export function decodeBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// A cell as it looks: the blank glyphs (0, 32, 255) show only their background, whatever the
// foreground, so they compare as a space in light grey on that background.
export function looks(cell) {
  const glyph = cell & 0xff;
  return glyph === 0 || glyph === 32 || glyph === 255 ? (cell & 0x7000) | 0x0720 : cell;
}

// What a cleared canvas shows: every cell blank on black.
export const kBlankCell = 0x0720;

// The palette as pixel words, for either byte order.
const kWords = [false, true].map((littleEndian) =>
  kPalette.map((rgb) => {
    const r = rgb >> 16,
      g = (rgb >> 8) & 0xff,
      b = rgb & 0xff;
    return littleEndian
      ? ((0xff << 24) | (b << 16) | (g << 8) | r) >>> 0
      : ((r << 24) | (g << 16) | (b << 8) | 0xff) >>> 0;
  }),
);

// Pixels of `cells` into `pixels` (RGBA words in the platform's byte order, kWidth wide), for
// every cell that looks different from `shown`; `shown` takes the new looks. Returns the cells
// touched as [first row, last row, first column, last column], or null when nothing changed.
export function paintCells(pixels, font, cells, shown, littleEndian = true) {
  const words = kWords[littleEndian ? 1 : 0];
  let first = -1,
    last = -1,
    left = kColumns,
    right = -1;
  for (let i = 0; i < kColumns * kRows; ++i) {
    const cell = looks(cells[i]);
    if (cell === shown[i]) continue;
    shown[i] = cell;
    const row = (i / kColumns) | 0,
      column = i % kColumns;
    if (first < 0) first = row;
    last = row;
    if (column < left) left = column;
    if (column > right) right = column;
    const fg = words[(cell >> 8) & 0x0f],
      bg = words[(cell >> 12) & 0x07];
    const code = cell & 0xff;
    const glyph = code * kCellHeight;
    const lineCode = code >= kFirstLineCode && code <= kLastLineCode;
    let at = row * kCellHeight * kWidth + column * kCellWidth;
    for (let y = 0; y < kCellHeight; ++y, at += kWidth) {
      const bits = font[glyph + y];
      pixels[at] = bits & 0x80 ? fg : bg;
      pixels[at + 1] = bits & 0x40 ? fg : bg;
      pixels[at + 2] = bits & 0x20 ? fg : bg;
      pixels[at + 3] = bits & 0x10 ? fg : bg;
      pixels[at + 4] = bits & 0x08 ? fg : bg;
      pixels[at + 5] = bits & 0x04 ? fg : bg;
      pixels[at + 6] = bits & 0x02 ? fg : bg;
      pixels[at + 7] = bits & 0x01 ? fg : bg;
      pixels[at + 8] = lineCode && bits & 0x01 ? fg : bg;
    }
  }
  return first < 0 ? null : [first, last, left, right];
}

// The text of one row as the screen shows it, made in one piece: a string built a character at
// a time would be flattened again by every reader of it (the text layer, the key buttons).
const kGlyphUnits = Uint16Array.from(kCp437Glyphs, (glyph) => glyph.charCodeAt(0));
const rowUnits = new Uint16Array(kColumns);
export function rowText(cells, row) {
  for (let column = 0, at = row * kColumns; column < kColumns; ++column, ++at) {
    rowUnits[column] = kGlyphUnits[cells[at] & 0xff];
  }
  return String.fromCharCode.apply(null, rowUnits);
}

// The picture in `room` (CSS pixels) at the PC screen's 4:3: its CSS size, a whole number of
// device pixels each way, and for each axis the largest whole number of device pixels per dot
// that fits (at least 1). The kWidth x kHeight dots are first scaled by these with nearest
// neighbour, then smoothly the rest of the way, less than twice: every dot is the same size and
// its edges are sharp to within a device pixel. A text-mode dot is taller than wide, so the two
// factors differ.
export function fitPicture(roomWidth, roomHeight, devicePixelRatio) {
  const ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
  // No room (or a room not measured yet) gives an empty picture, never a negative one.
  const room = Math.max(0, Math.min(roomWidth * ratio, roomHeight * ratio * kAspect)) || 0;
  // Whole device pixels, a multiple of 4 wide so that the height is whole at 4:3.
  const deviceWidth = Math.floor(room / 4) * 4;
  const deviceHeight = (deviceWidth / 4) * 3;
  return {
    width: deviceWidth / ratio,
    height: deviceHeight / ratio,
    factorX: Math.max(1, Math.floor(deviceWidth / kWidth)),
    factorY: Math.max(1, Math.floor(deviceHeight / kHeight)),
  };
}
