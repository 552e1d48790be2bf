// SPDX-License-Identifier: GPL-3.0-or-later
// The picture fitted to its stage, the room the window leaves beside the key buttons' own box.
// The stage's size depends on the window alone, so the picture never moves as buttons come and
// go. Tells whether the cells come out legible.

import { kColumns, kCellWidth, kCellHeight, kWidth, kHeight, fitScale } from './screen.js';

// The narrowest cell, in CSS pixels, the picture is read at: about 7. A glyph drawn 6.5 px wide
// stands 13 px tall, as tall as the letters of an 11 px text font, the least that phones' own
// guidelines allow for text. A phone held upright gives the 80 columns under 5 px, whose 10 px
// glyphs ask for zooming: there the reading view shows the words instead. The same phone on its
// side (360 CSS px tall or more) gives 6.6 px or more, and shows the picture.
export const kLegibleCellWidth = 6.5;
// The focus ring's room around the picture.
const kRingRoom = 4;

export function makeFit({ stage, canvas, textLayer, onLegible }) {
  let advancePerSize = 0;
  let fitted = '';
  // The text font's advance as a share of its size, measured once: the text layer's size
  // follows the cells'.
  function measureAdvance() {
    const probe = document.createElement('span');
    probe.textContent = '0'.repeat(kColumns);
    probe.style.cssText = 'position: absolute; visibility: hidden; white-space: pre; font: 100px monospace';
    document.body.append(probe);
    advancePerSize = probe.getBoundingClientRect().width / kColumns / 100;
    probe.remove();
  }
  return function fit() {
    if (!advancePerSize) measureAdvance();
    const roomWidth = stage.clientWidth - 2 * kRingRoom;
    const roomHeight = stage.clientHeight - 2 * kRingRoom;
    const scale = fitScale(roomWidth, roomHeight, window.devicePixelRatio || 1);
    onLegible(scale * kCellWidth >= kLegibleCellWidth);
    if (`${scale}` === fitted) return;
    fitted = `${scale}`;
    canvas.style.width = `${kWidth * scale}px`;
    canvas.style.height = `${kHeight * scale}px`;
    textLayer.style.fontSize = `${(kCellWidth * scale) / advancePerSize}px`;
    textLayer.style.setProperty('--row-height', `${kCellHeight * scale}px`);
  };
}
