// SPDX-License-Identifier: GPL-3.0-or-later
// What the page turns a browser's key events into (web/keys.js): the PC scan code of a
// KeyboardEvent.code, the code page 437 code of the character a key types, releases, the keys
// that stand for the PC's pause and printer echo, and which keys the page keeps from the browser.

import assert from 'node:assert/strict';
import test from 'node:test';

import { pcKeyEvent, scanCodeOf, takesFromBrowser } from '../../web/keys.js';
import { startRun } from './harness.mjs';

// A KeyboardEvent's fields; AltGr shows only through getModifierState.
function keyEvent(code, key, { altGraph = false, ...mods } = {}) {
  return {
    code,
    key,
    shiftKey: false,
    ctrlKey: false,
    altKey: false,
    metaKey: false,
    ...mods,
    getModifierState: (name) => name === 'AltGraph' && altGraph,
  };
}

test('scan codes of the keys at the ends of each row and of the extended keys', () => {
  const cases = [
    ['Escape', 0x01],
    ['Digit1', 0x02],
    ['Digit9', 0x0a],
    ['Digit0', 0x0b],
    ['KeyQ', 0x10],
    ['KeyP', 0x19],
    ['KeyA', 0x1e],
    ['KeyL', 0x26],
    ['Semicolon', 0x27],
    ['KeyZ', 0x2c],
    ['KeyM', 0x32],
    ['F1', 0x3b],
    ['F10', 0x44],
    ['F11', 0x57],
    ['Numpad7', 0x47],
    ['Numpad5', 0x4c],
    ['Numpad0', 0x52],
    ['NumpadEnter', 0xe01c],
    ['ArrowUp', 0xe048],
    ['Delete', 0xe053],
    ['MetaLeft', 0],
    ['', 0],
    // Names every object has are no keys either.
    ['toString', 0],
    ['constructor', 0],
  ];
  for (const [code, expected] of cases) assert.equal(scanCodeOf(code), expected, code);
});

test('browser keys become PC key events', () => {
  const cases = [
    ['Escape', keyEvent('Escape', 'Escape'), true, { scan: 0x01, char: 27 }],
    ['Enter', keyEvent('Enter', 'Enter'), true, { scan: 0x1c, char: 13 }],
    ['Enter on the keypad', keyEvent('NumpadEnter', 'Enter'), true, { scan: 0xe01c, char: 13 }],
    ['Backspace', keyEvent('Backspace', 'Backspace'), true, { scan: 0x0e, char: 8 }],
    ['Tab', keyEvent('Tab', 'Tab'), true, { scan: 0x0f, char: 9 }],
    ['Shift+Tab', keyEvent('Tab', 'Tab', { shiftKey: true }), true, { scan: 0x0f, char: 0 }],
    ['a', keyEvent('KeyA', 'a'), true, { scan: 0x1e, char: 0x61 }],
    ['ñ on a Spanish layout', keyEvent('Semicolon', 'ñ'), true, { scan: 0x27, char: 0xa4 }],
    ['¡ on a Spanish layout', keyEvent('Equal', '¡'), true, { scan: 0x0d, char: 0xad }],
    ['¿ with Shift', keyEvent('Equal', '¿', { shiftKey: true }), true, { scan: 0x0d, char: 0xa8 }],
    [
      '€, which the PC has not',
      keyEvent('KeyE', '€', { altGraph: true }),
      true,
      { scan: 0x12, char: 0 },
    ],
    ['F1', keyEvent('F1', 'F1'), true, { scan: 0x3b, char: 0 }],
    [
      'Shift alone',
      keyEvent('ShiftLeft', 'Shift', { shiftKey: true }),
      true,
      { scan: 0x2a, char: 0 },
    ],
    [
      'Ctrl alone',
      keyEvent('ControlLeft', 'Control', { ctrlKey: true }),
      true,
      { scan: 0x1d, char: 0 },
    ],
    ['Alt alone', keyEvent('AltLeft', 'Alt', { altKey: true }), true, { scan: 0x38, char: 0 }],
    ['Ctrl+C', keyEvent('KeyC', 'c', { ctrlKey: true }), true, { scan: 0x2e, char: 3 }],
    [
      'Ctrl+A on a layout where that key types q',
      keyEvent('KeyA', 'q', { ctrlKey: true }),
      true,
      { scan: 0x1e, char: 1 },
    ],
    ['Alt+A', keyEvent('KeyA', 'a', { altKey: true }), true, { scan: 0x1e, char: 0 }],
    [
      'AltGr+2 on a Spanish layout',
      keyEvent('Digit2', '@', { ctrlKey: true, altKey: true, altGraph: true }),
      true,
      { scan: 0x03, char: 64 },
    ],
    [
      'Ctrl+S is the pause',
      keyEvent('KeyS', 's', { ctrlKey: true }),
      true,
      { scan: 0x45, char: 0 },
    ],
    [
      'Ctrl+P is the printer echo',
      keyEvent('KeyP', 'p', { ctrlKey: true }),
      true,
      { scan: 0x37, char: 0 },
    ],
    [
      'the cursor block is extended',
      keyEvent('ArrowUp', 'ArrowUp'),
      true,
      { scan: 0xe048, char: 0 },
    ],
    ['a release types nothing', keyEvent('KeyA', 'a'), false, { scan: 0x1e, char: 0 }],
    ["nor does Escape's", keyEvent('Escape', 'Escape'), false, { scan: 0x01, char: 0 }],
    ['Ctrl+S let go', keyEvent('KeyS', 's', { ctrlKey: true }), false, { scan: 0x45, char: 0 }],
  ];
  for (const [label, event, press, want] of cases) {
    assert.deepEqual(pcKeyEvent(event, press), { press, ...want }, label);
  }
  assert.equal(pcKeyEvent(keyEvent('MetaLeft', 'Meta'), true), null, 'a key the PC has not');
});

test('the page keeps from the browser exactly the keys the magazine uses', () => {
  const taken = [
    keyEvent('F1', 'F1'),
    keyEvent('F3', 'F3'),
    keyEvent('F10', 'F10'),
    keyEvent('Backspace', 'Backspace'),
    keyEvent('F1', 'F1', { shiftKey: true }),
    keyEvent('KeyS', 's', { ctrlKey: true }),
    keyEvent('KeyP', 'p', { ctrlKey: true }),
  ];
  const left = [
    keyEvent('F5', 'F5'),
    keyEvent('F11', 'F11'),
    keyEvent('F12', 'F12'),
    keyEvent('F2', 'F2'),
    keyEvent('Tab', 'Tab'),
    keyEvent('Escape', 'Escape'),
    keyEvent('Space', ' '),
    keyEvent('KeyT', 't', { ctrlKey: true }),
    keyEvent('KeyW', 'w', { ctrlKey: true }),
    keyEvent('KeyL', 'l', { ctrlKey: true }),
    keyEvent('Equal', '+', { ctrlKey: true }),
    keyEvent('Minus', '-', { ctrlKey: true }),
    keyEvent('KeyR', 'r', { ctrlKey: true }),
    keyEvent('F4', 'F4', { altKey: true }),
  ];
  for (const event of taken) assert.ok(takesFromBrowser(event), `takes ${event.code}`);
  for (const event of left) assert.ok(!takesFromBrowser(event), `leaves ${event.code}`);
});

test('browser key events reach the run: a letter leaves the title, Escape the menu', async () => {
  const { tarbelo } = await startRun();
  const typeKey = (code, key) => {
    tarbelo.key(pcKeyEvent(keyEvent(code, key), true));
    tarbelo.key(pcKeyEvent(keyEvent(code, key), false));
  };
  typeKey('KeyA', 'a');
  assert.equal(tarbelo.frame.screen, 1);
  typeKey('Escape', 'Escape');
  assert.equal(tarbelo.frame.screen, 2);
});
