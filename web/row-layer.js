// SPDX-License-Identifier: GPL-3.0-or-later
// The 25 rows as text over the picture, cell for cell, for selection, copy and the browser's
// find. Hidden from assistive technology: the reading layer says the same words without the
// frames and the divisions.

import { kColumns, kRows, rowText } from './screen.js';

export function makeRowLayer(box) {
  // Each row is one text node, changed in place.
  const rows = [];
  for (let row = 0; row < kRows; ++row) {
    rows.push(
      box.appendChild(document.createElement('div')).appendChild(document.createTextNode('')),
    );
  }
  const codesShown = new Uint16Array(kColumns * kRows).fill(0xffff);
  return {
    // The text of every row whose codes changed, also where the picture did not: a blank
    // cell's code may differ from a space's.
    show(cells) {
      for (let row = 0; row < kRows; ++row) {
        let changed = false;
        for (let i = row * kColumns; i < (row + 1) * kColumns; ++i) {
          if (cells[i] !== codesShown[i]) {
            changed = true;
            codesShown[i] = cells[i];
          }
        }
        if (changed) rows[row].data = rowText(cells, row);
      }
    },
  };
}
