// SPDX-License-Identifier: GPL-3.0-or-later
// The screen's picture: the run's cells painted from the font into the 720x400 dots of text
// mode, only the cells that changed, in one putImageData per paint. The dots live in a canvas of
// their own; the canvas on the page holds them scaled by a whole number of device pixels each
// way with nearest neighbour, and the browser smooths it the rest of the way to its CSS size.

import {
  kColumns,
  kRows,
  kCellWidth,
  kCellHeight,
  kWidth,
  kHeight,
  kBlankCell,
  paintCells,
} from './screen.js';

export function makePicture(canvas, font) {
  const dots = document.createElement('canvas');
  dots.width = kWidth;
  dots.height = kHeight;
  const dotsContext = dots.getContext('2d', { alpha: false });
  const image = dotsContext.createImageData(kWidth, kHeight);
  const pixels = new Uint32Array(image.data.buffer);
  const littleEndian = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
  // The dots start black: blank cells on black need no painting.
  const shown = new Uint16Array(kColumns * kRows).fill(kBlankCell);
  pixels.fill(littleEndian ? 0xff000000 : 0x000000ff);
  dotsContext.putImageData(image, 0, 0);

  let context = null;
  let factorX = 0,
    factorY = 0;
  // Dots (x, y, width, height) onto the page's canvas, every dot factorX by factorY pixels.
  function scaleUp(x, y, width, height) {
    context.drawImage(
      dots,
      x,
      y,
      width,
      height,
      x * factorX,
      y * factorY,
      width * factorX,
      height * factorY,
    );
  }
  return {
    paint(cells) {
      const touched = paintCells(pixels, font, cells, shown, littleEndian);
      if (!touched) return;
      const [first, last, left, right] = touched;
      const x = left * kCellWidth,
        y = first * kCellHeight;
      const width = (right - left + 1) * kCellWidth,
        height = (last - first + 1) * kCellHeight;
      dotsContext.putImageData(image, 0, 0, x, y, width, height);
      if (context) scaleUp(x, y, width, height);
    },
    // The whole number of device pixels per dot each way; the canvas is laid anew only when
    // they change.
    scaleBy(newFactorX, newFactorY) {
      if (newFactorX === factorX && newFactorY === factorY) return;
      factorX = newFactorX;
      factorY = newFactorY;
      canvas.width = kWidth * factorX;
      canvas.height = kHeight * factorY;
      context = canvas.getContext('2d', { alpha: false });
      context.imageSmoothingEnabled = false;
      scaleUp(0, 0, kWidth, kHeight);
    },
  };
}
