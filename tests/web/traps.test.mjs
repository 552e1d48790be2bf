// SPDX-License-Identifier: GPL-3.0-or-later
// Key traps outlive their screens in the WebAssembly build as natively: each case types keys and
// names the screen the reader lands on.

import assert from 'node:assert/strict';
import test from 'node:test';

import {scan, startRun} from './harness.mjs';

const kMenu = 1;
const page = (chapter, n) => [null, 2, 9, 17, 21][chapter] + n - 1;
const letter = [scan.A, 0x61];
const escape = [scan.Escape, 0x1b];

const cases = [
  {name: 'Escape on the title goes past the menu to chapter 1', keys: [escape],
   screen: page(1, 1)},
  {name: 'F1 on the title is an ordinary key', keys: [[scan.F1]], screen: kMenu},
  {name: 'F3 on a first page reached from the menu keeps the menu\'s binding',
   keys: [letter, [scan.F1], [scan.F3]], screen: page(3, 1)},
  {name: 'F3 on a first page reached back from page 2 leads to the menu',
   keys: [letter, [scan.F1], [scan.F1], [scan.F2], [scan.F3]], screen: kMenu},
  {name: 'a menu key used to leave the menu does nothing on a page',
   keys: [letter, [scan.F4], [scan.F4]], screen: page(4, 1)},
];

for (const {name, keys, screen} of cases) {
  test(name, async () => {
    const {tarbelo, type} = await startRun();
    for (const [code, char = 0] of keys) type(code, char);
    assert.equal(tarbelo.frame.screen, screen);
  });
}

test('F1 twice quickly stays on page 2: the second press comes while page 2 is drawn',
     async () => {
  const {tarbelo, type} = await startRun();
  type(...letter);
  type(scan.F1);
  assert.equal(tarbelo.frame.screen, page(1, 1));
  // Both presses reach the module together, as when the reader types faster than the page is
  // drawn: the second finds F1 suspended, and page 2 arms it again with its old target.
  const entered = tarbelo.screensEntered;
  tarbelo.key({scan: scan.F1}, {press: false, scan: scan.F1}, {scan: scan.F1},
              {press: false, scan: scan.F1});
  assert.equal(tarbelo.frame.screen, page(1, 2));
  assert.equal(tarbelo.screensEntered - entered, 2, 'page 2 entered twice');
  type(scan.F1);
  assert.equal(tarbelo.frame.screen, page(1, 3), 'F1 on page 2 then leads on');
});
