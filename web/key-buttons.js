// SPDX-License-Identifier: GPL-3.0-or-later
// The key buttons: one for each key the screen offers, with the meaning the run gives it, and
// on the title one "Seguir" for its "any key". One button per key, made once, in the order they
// show: a new screen shows or hides some and changes a meaning or two, and the others stay.

import { kScanSpace, kScanEscape } from './keys.js';

const kKeys = [
  { name: 'F1', scan: 0x3b, char: 0 },
  { name: 'F2', scan: 0x3c, char: 0 },
  { name: 'F3', scan: 0x3d, char: 0 },
  { name: 'F4', scan: 0x3e, char: 0 },
  { name: 'F10', scan: 0x44, char: 0 },
  { name: 'Escape', label: 'Esc', scan: kScanEscape, char: 27 },
];
export const kAnyKey = { scan: kScanSpace, char: 32 };

// A button whose accessible name is the text it shows ("F1 Seguir"), so that speech input
// finds it by what it says.
export function makeButton(parts, action, afterAction) {
  const b = document.createElement('button');
  b.type = 'button';
  b.append(...parts);
  b.addEventListener('click', () => {
    action();
    afterAction?.();
  });
  return b;
}

export function makeKeyButtons(box, send, afterAction) {
  const titleButton = makeButton(['Seguir'], () => send(kAnyKey), afterAction);
  const keyButtons = kKeys.map((key) => {
    const name = document.createElement('b');
    name.textContent = key.label ?? key.name;
    return makeButton([name, ' ', ''], () => send(key), afterAction);
  });
  for (const each of [titleButton, ...keyButtons]) each.hidden = true;
  box.append(titleButton, ...keyButtons);
  let lastSignature = '';
  return {
    // `offers` as the run gives them ({key, meaning}, none once ended); `onTitle` shows the
    // title's own button.
    show(offers, onTitle) {
      const signature = `${onTitle}:${offers.map((o) => `${o.key}=${o.meaning}`).join()}`;
      if (signature === lastSignature) return;
      lastSignature = signature;
      if (titleButton.hidden === onTitle) titleButton.hidden = !onTitle;
      kKeys.forEach((key, n) => {
        const keyButton = keyButtons[n];
        const meaning = offers.find((offer) => offer.key === key.name)?.meaning;
        const offered = meaning !== undefined;
        if (keyButton.hidden === offered) keyButton.hidden = !offered;
        if (offered && keyButton.lastChild.data !== meaning) keyButton.lastChild.data = meaning;
      });
    },
  };
}
