// SPDX-License-Identifier: GPL-3.0-or-later
// The favicon: two shade cells of the banner, red on black, from the screen's own font.

import { kCellHeight, kPalette } from './screen.js';

const kShade = 0xb2;

export function drawFavicon(font) {
  const icon = document.createElement('canvas');
  icon.width = icon.height = 16;
  const iconContext = icon.getContext('2d');
  const data = iconContext.createImageData(16, 16);
  const [red, black] = [kPalette[4], kPalette[0]];
  for (let y = 0; y < 16; ++y) {
    const bits = font[kShade * kCellHeight + y];
    for (let x = 0; x < 16; ++x) {
      const rgb = bits & (0x80 >> (x % 8)) ? red : black;
      data.data.set([rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff, 0xff], (y * 16 + x) * 4);
    }
  }
  iconContext.putImageData(data, 0, 0);
  document.querySelector('link[rel=icon]').href = icon.toDataURL();
}
