// SPDX-License-Identifier: GPL-3.0-or-later
// The picture fitted to its stage, the room the window leaves beside the key buttons' own box.
// The stage's size depends on the window alone, so the picture never moves as buttons come and
// go. Tells whether the cells come out legible.

import { kColumns, kRows, fitPicture } from './screen.js';

// The lowest row, in CSS pixels, the picture is read at: 13, as tall as the letters of an 11 px
// text font, the least that phones' own guidelines allow for text (a cell is then about 5.4 px
// wide: text mode's dots are taller than wide). A phone held upright gives the 25 rows under
// 12 px, whose glyphs ask for zooming: there the reading view shows the words instead. The same
// phone on its side (360 CSS px tall or more) gives 13.5 px or more, and shows the picture.
export const kLegibleRowHeight = 13;
// The focus ring's room around the picture.
const kRingRoom = 4;

export function makeFit({ stage, canvas, picture, textLayer, onLegible }) {
  let advancePerSize = 0;
  let fitted = '';
  // The text font's advance as a share of its size, measured once: the text layer's size
  // follows the cells'.
  function measureAdvance() {
    const probe = document.createElement('span');
    probe.textContent = '0'.repeat(kColumns);
    probe.style.cssText =
      'position: absolute; visibility: hidden; white-space: pre; font: 100px monospace';
    document.body.append(probe);
    advancePerSize = probe.getBoundingClientRect().width / kColumns / 100;
    probe.remove();
  }
  return function fit() {
    if (!advancePerSize) measureAdvance();
    const roomWidth = stage.clientWidth - 2 * kRingRoom;
    const roomHeight = stage.clientHeight - 2 * kRingRoom;
    const { width, height, factorX, factorY } = fitPicture(
      roomWidth,
      roomHeight,
      window.devicePixelRatio || 1,
    );
    const cellWidth = width / kColumns,
      rowHeight = height / kRows;
    onLegible(rowHeight >= kLegibleRowHeight);
    picture.scaleBy(factorX, factorY);
    const size = `${width}x${height}`;
    if (size === fitted) return;
    fitted = size;
    canvas.style.width = `${width}px`;
    canvas.style.height = `${height}px`;
    textLayer.style.fontSize = `${cellWidth / advancePerSize}px`;
    textLayer.style.setProperty('--row-height', `${rowHeight}px`);
  };
}
