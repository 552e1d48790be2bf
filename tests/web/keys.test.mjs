// SPDX-License-Identifier: GPL-3.0-or-later
// What a page turns its key events into: the PC scan code of a KeyboardEvent.code, and the code
// page 437 code of the character a key types.

import assert from 'node:assert/strict';
import test from 'node:test';

import {scanCodeOf} from '../../web/tarbelo.js';
import {startRun} from './harness.mjs';

test('scan codes of the keys at the ends of each row and of the extended keys', () => {
  const cases = [
    ['Escape', 0x01], ['Digit1', 0x02], ['Digit9', 0x0a], ['Digit0', 0x0b],
    ['KeyQ', 0x10], ['KeyP', 0x19], ['KeyA', 0x1e], ['KeyL', 0x26], ['Semicolon', 0x27],
    ['KeyZ', 0x2c], ['KeyM', 0x32], ['F1', 0x3b], ['F10', 0x44], ['F11', 0x57],
    ['Numpad7', 0x47], ['Numpad5', 0x4c], ['Numpad0', 0x52], ['NumpadEnter', 0xe01c],
    ['ArrowUp', 0xe048], ['Delete', 0xe053], ['MetaLeft', 0], ['', 0],
  ];
  for (const [code, expected] of cases) assert.equal(scanCodeOf(code), expected, code);
});

test('code page 437 codes of typed characters', async () => {
  const {tarbelo} = await startRun();
  const cases = [['a', 0x61], ['ñ', 0xa4], ['Ñ', 0xa5], ['á', 0xa0], ['º', 0xa7], ['€', 0],
                 ['', 0], ['Enter', 0], ['F1', 0]];
  for (const [text, expected] of cases) assert.equal(tarbelo.cp437(text), expected, text);
});

test('key events from a browser\'s keyboard events', async () => {
  const {tarbelo} = await startRun();
  const cases = [
    [{type: 'keydown', code: 'Escape', key: 'Escape'}, {press: true, scan: 0x01, char: 0x1b}],
    [{type: 'keyup', code: 'Escape', key: 'Escape'}, {press: false, scan: 0x01, char: 0x1b}],
    [{type: 'keydown', code: 'Enter', key: 'Enter'}, {press: true, scan: 0x1c, char: 0x0d}],
    [{type: 'keydown', code: 'Semicolon', key: 'ñ'}, {press: true, scan: 0x27, char: 0xa4}],
    [{type: 'keydown', code: 'KeyA', key: 'a', ctrlKey: true}, {press: true, scan: 0x1e, char: 1}],
    [{type: 'keydown', code: 'F1', key: 'F1'}, {press: true, scan: 0x3b, char: 0}],
    [{type: 'keydown', code: 'ArrowUp', key: 'ArrowUp'}, {press: true, scan: 0xe048, char: 0}],
    [{type: 'keydown', code: 'MetaLeft', key: 'Meta'}, null],
  ];
  for (const [event, expected] of cases) {
    assert.deepEqual(tarbelo.keyEventOf(event), expected, `${event.type} ${event.code}`);
  }
});

test('Escape from a browser\'s keyboard event leads to the next screen', async () => {
  const {tarbelo} = await startRun();
  const typeKey = (code, key) => {
    tarbelo.key(tarbelo.keyEventOf({type: 'keydown', code, key}));
    tarbelo.key(tarbelo.keyEventOf({type: 'keyup', code, key}));
  };
  typeKey('KeyA', 'a');
  assert.equal(tarbelo.frame.screen, 1);
  typeKey('Escape', 'Escape');
  assert.equal(tarbelo.frame.screen, 2);
});
