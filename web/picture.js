// SPDX-License-Identifier: GPL-3.0-or-later
// The screen's picture: the run's cells painted from the font into one canvas, only the cells
// that changed, in one putImageData per paint.

import { kColumns, kRows, kCellWidth, kCellHeight, kWidth, kHeight, kBlankCell,
         paintCells } from './screen.js';

export function makePicture(canvas, font) {
  const context = canvas.getContext('2d', { alpha: false });
  const image = context.createImageData(kWidth, kHeight);
  const pixels = new Uint32Array(image.data.buffer);
  const littleEndian = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
  // The canvas starts black: blank cells on black need no painting.
  const shown = new Uint16Array(kColumns * kRows).fill(kBlankCell);
  pixels.fill(littleEndian ? 0xff000000 : 0x000000ff);
  return {
    paint(cells) {
      const touched = paintCells(pixels, font, cells, shown, littleEndian);
      if (!touched) return;
      const [first, last, left, right] = touched;
      context.putImageData(image, 0, 0, left * kCellWidth, first * kCellHeight,
                           (right - left + 1) * kCellWidth, (last - first + 1) * kCellHeight);
    },
  };
}
