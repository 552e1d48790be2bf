// SPDX-License-Identifier: GPL-3.0-or-later
// Browser key events as the PC keyboard gives them: the physical key (`code`) names the scan
// code of set 1, the character the reader's layout gives (`key`) becomes a code page 437 code.

import { cp437FromChar } from './cp437.js';
import { scanCodeOf } from './tarbelo.js';

export const kScanNumLock = 0x45;
export const kScanKeypadStar = 0x37;
export const kScanSpace = 0x39;
export const kScanEscape = 0x01;

// Keys that give a fixed control character whatever the layout says.
const kControlChars = { Escape: 27, Enter: 13, NumpadEnter: 13, Backspace: 8, Tab: 9 };

// The character code the PC gives for a press, 0 for a key without one.
function charOfPress(event) {
  // AltGr (which some systems report as Ctrl+Alt) types the layout's third characters: @ # [ ].
  if (event.getModifierState?.('AltGraph')) return cp437FromChar(event.key);
  if (event.altKey) return 0;
  if (event.code === 'Tab' && event.shiftKey) return 0;
  if (event.code in kControlChars) return kControlChars[event.code];
  if (event.ctrlKey) {
    const letter = /^Key([A-Z])$/.exec(event.code);
    return letter ? letter[1].charCodeAt(0) - 64 : 0;
  }
  return cp437FromChar(event.key);
}

// The PC key event for a browser key event, or null for a key the PC keyboard has not.
// Ctrl+S and Ctrl+P stand for the PC's Ctrl+Num Lock (pause) and Ctrl+Print Screen (printer
// echo): browsers keep those two for themselves or have no such key. The run follows Shift,
// Ctrl and Alt from their own presses and releases.
export function pcKeyEvent(event, press) {
  if (event.ctrlKey && !event.altKey && event.code === 'KeyS') {
    return { press, scan: kScanNumLock, char: 0 };
  }
  if (event.ctrlKey && !event.altKey && event.code === 'KeyP') {
    return { press, scan: kScanKeypadStar, char: 0 };
  }
  const scan = scanCodeOf(event.code);
  if (!scan) return null;
  return { press, scan, char: press ? charOfPress(event) : 0 };
}

// Whether the page keeps the browser from acting on this key: exactly the keys the magazine
// uses that a browser would otherwise take (help, find, menu bar, save, print, back).
export function takesFromBrowser(event) {
  if (event.altKey || event.metaKey) return false;
  if (event.ctrlKey) return event.code === 'KeyS' || event.code === 'KeyP';
  return ['F1', 'F3', 'F10', 'Backspace'].includes(event.code);
}
