// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard: the browser's key events as the PC's presses and releases, held keys let go when
// the page loses the focus, and Enter or Space at the end to read again. Tab and the browser's
// own shortcuts pass.

import { pcKeyEvent, takesFromBrowser } from './keys.js';

export function makeKeyInput(run, readAgain) {
  const held = new Map(); // KeyboardEvent.code -> the scan code its press was sent as
  function onKey(event, press) {
    if (event.code === 'Tab' || event.metaKey) return; // Tab moves the focus out of the screen
    if (event.target instanceof HTMLButtonElement && (event.key === 'Enter' || event.key === ' '))
      return;
    const tarbelo = run();
    if (!tarbelo) return;
    if (tarbelo.ended) {
      if (press && (event.key === 'Enter' || event.key === ' ')) {
        event.preventDefault();
        readAgain();
      }
      return;
    }
    if (takesFromBrowser(event)) event.preventDefault();
    let key;
    if (press) {
      key = pcKeyEvent(event, true);
      if (!key) return;
      held.set(event.code, key.scan);
    } else {
      if (!held.has(event.code)) return;
      key = { press: false, scan: held.get(event.code), char: 0 };
      held.delete(event.code);
    }
    tarbelo.key(key);
  }
  // Keys held when the page loses the focus are let go, as the PC would see their releases.
  function releaseHeld() {
    const tarbelo = run();
    if (tarbelo && !tarbelo.ended) {
      for (const scan of held.values()) tarbelo.key({ press: false, scan, char: 0 });
    }
    held.clear();
  }
  document.addEventListener('keydown', (event) => onKey(event, true));
  document.addEventListener('keyup', (event) => onKey(event, false));
  window.addEventListener('blur', releaseHeld);
}
