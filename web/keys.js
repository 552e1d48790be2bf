// SPDX-License-Identifier: GPL-3.0-or-later
// Browser key events as the PC keyboard gives them: the physical key (`code`) names the scan
// code of set 1, the character the reader's layout gives (`key`) becomes a code page 437 code.
// No DOM: any object with a KeyboardEvent's fields will do, so Node tests use it as it stands.

import { cp437FromChar } from './cp437.js';

export const kScanNumLock = 0x45;
export const kScanKeypadStar = 0x37;
export const kScanSpace = 0x39;
export const kScanEscape = 0x01;

// PC scan code set 1, make codes, by KeyboardEvent.code; extended keys are 0xE0xx.
const kScanCodes = (() => {
  const table = {
    Escape: 0x01,
    Minus: 0x0c,
    Equal: 0x0d,
    Backspace: 0x0e,
    Tab: 0x0f,
    BracketLeft: 0x1a,
    BracketRight: 0x1b,
    Enter: 0x1c,
    ControlLeft: 0x1d,
    Semicolon: 0x27,
    Quote: 0x28,
    Backquote: 0x29,
    ShiftLeft: 0x2a,
    Backslash: 0x2b,
    Comma: 0x33,
    Period: 0x34,
    Slash: 0x35,
    ShiftRight: 0x36,
    NumpadMultiply: 0x37,
    AltLeft: 0x38,
    Space: 0x39,
    CapsLock: 0x3a,
    NumLock: 0x45,
    ScrollLock: 0x46,
    NumpadSubtract: 0x4a,
    NumpadAdd: 0x4e,
    NumpadDecimal: 0x53,
    IntlBackslash: 0x56,
    F11: 0x57,
    F12: 0x58,
    NumpadEnter: 0xe01c,
    ControlRight: 0xe01d,
    NumpadDivide: 0xe035,
    PrintScreen: 0xe037,
    AltRight: 0xe038,
    Home: 0xe047,
    ArrowUp: 0xe048,
    PageUp: 0xe049,
    ArrowLeft: 0xe04b,
    ArrowRight: 0xe04d,
    End: 0xe04f,
    ArrowDown: 0xe050,
    PageDown: 0xe051,
    Insert: 0xe052,
    Delete: 0xe053,
  };
  const rows = [
    [0x02, '1234567890', 'Digit'],
    [0x10, 'QWERTYUIOP', 'Key'],
    [0x1e, 'ASDFGHJKL', 'Key'],
    [0x2c, 'ZXCVBNM', 'Key'],
  ];
  for (const [first, keys, prefix] of rows) {
    [...keys].forEach((key, i) => {
      table[prefix + key] = first + i;
    });
  }
  for (let n = 1; n <= 10; ++n) table[`F${n}`] = 0x3a + n;
  const keypad = [
    [7, 0x47],
    [8, 0x48],
    [9, 0x49],
    [4, 0x4b],
    [5, 0x4c],
    [6, 0x4d],
    [1, 0x4f],
    [2, 0x50],
    [3, 0x51],
    [0, 0x52],
  ];
  for (const [digit, scan] of keypad) table[`Numpad${digit}`] = scan;
  return table;
})();

// The scan code of a KeyboardEvent.code ("F1" -> 0x3B), or 0 for a key the PC keyboard has not.
export function scanCodeOf(code) {
  return Object.hasOwn(kScanCodes, code) ? kScanCodes[code] : 0;
}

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
