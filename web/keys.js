// SPDX-License-Identifier: GPL-3.0-or-later
// Browser key events as the PC keyboard gives them: the physical key (`code`) names the scan
// code of set 1, the character the reader's layout gives (`key`) becomes a code page 437 code.
// Keys of the separate cursor block and the right-hand Ctrl and Alt are extended keys, 0xE0xx.

import { cp437FromChar } from './cp437.js';

const kExtended = 0xe000;

// KeyboardEvent.code -> scan code.
export const kScanCodes = (() => {
  const scan = {
    Escape: 0x01, Minus: 0x0c, Equal: 0x0d, Backspace: 0x0e, Tab: 0x0f,
    BracketLeft: 0x1a, BracketRight: 0x1b, Enter: 0x1c, ControlLeft: 0x1d,
    Semicolon: 0x27, Quote: 0x28, Backquote: 0x29, ShiftLeft: 0x2a, Backslash: 0x2b,
    Comma: 0x33, Period: 0x34, Slash: 0x35, ShiftRight: 0x36, NumpadMultiply: 0x37,
    AltLeft: 0x38, Space: 0x39, CapsLock: 0x3a, NumLock: 0x45, ScrollLock: 0x46,
    Numpad7: 0x47, Numpad8: 0x48, Numpad9: 0x49, NumpadSubtract: 0x4a, Numpad4: 0x4b,
    Numpad5: 0x4c, Numpad6: 0x4d, NumpadAdd: 0x4e, Numpad1: 0x4f, Numpad2: 0x50,
    Numpad3: 0x51, Numpad0: 0x52, NumpadDecimal: 0x53, IntlBackslash: 0x56, F11: 0x57,
    F12: 0x58,
    NumpadEnter: kExtended | 0x1c, ControlRight: kExtended | 0x1d,
    NumpadDivide: kExtended | 0x35, PrintScreen: kExtended | 0x37, AltRight: kExtended | 0x38,
    Home: kExtended | 0x47, ArrowUp: kExtended | 0x48, PageUp: kExtended | 0x49,
    ArrowLeft: kExtended | 0x4b, ArrowRight: kExtended | 0x4d, End: kExtended | 0x4f,
    ArrowDown: kExtended | 0x50, PageDown: kExtended | 0x51, Insert: kExtended | 0x52,
    Delete: kExtended | 0x53,
  };
  const rows = [['1234567890', 0x02], ['QWERTYUIOP', 0x10], ['ASDFGHJKL', 0x1e], ['ZXCVBNM', 0x2c]];
  for (const [keys, first] of rows) {
    [...keys].forEach((k, i) => { scan[/\d/.test(k) ? `Digit${k}` : `Key${k}`] = first + i; });
  }
  for (let n = 1; n <= 10; ++n) scan[`F${n}`] = 0x3a + n;
  return scan;
})();

export const kScanNumLock = 0x45;
export const kScanKeypadStar = 0x37;
export const kScanSpace = 0x39;
export const kScanEscape = 0x01;

// Keys that give a fixed control character whatever the layout says.
const kControlChars = { Escape: 27, Enter: 13, NumpadEnter: 13, Backspace: 8, Tab: 9 };

// The character code the PC gives for a press, 0 for a key without one.
function charOfPress(event) {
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
// echo): browsers keep those two for themselves or have no such key.
export function pcKeyEvent(event, press) {
  const mods = { shift: event.shiftKey, ctrl: event.ctrlKey, alt: event.altKey };
  if (event.ctrlKey && !event.altKey && event.code === 'KeyS') {
    return { press, scan: kScanNumLock, char: 0, ...mods };
  }
  if (event.ctrlKey && !event.altKey && event.code === 'KeyP') {
    return { press, scan: kScanKeypadStar, char: 0, ...mods };
  }
  const scan = kScanCodes[event.code];
  if (scan === undefined) return null;
  return { press, scan, char: press ? charOfPress(event) : 0, ...mods };
}

// Whether the page keeps the browser from acting on this key: exactly the keys the magazine
// uses that a browser would otherwise take (help, find, menu bar, save, print, back).
export function takesFromBrowser(event) {
  if (event.altKey || event.metaKey) return false;
  if (event.ctrlKey) return event.code === 'KeyS' || event.code === 'KeyP';
  return ['F1', 'F3', 'F10', 'Backspace'].includes(event.code);
}
