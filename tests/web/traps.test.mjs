// SPDX-License-Identifier: GPL-3.0-or-later
// Key traps outlive their screens in the WebAssembly build as natively: each case types keys and
// names the screen the reader lands on.

import assert from 'node:assert/strict';
import test from 'node:test';

import { kMenu, kThanks, pageScreen as page, scan, startRun } from './harness.mjs';

const letter = [scan.A, 0x61];
const escape = [scan.Escape, 0x1b];

// Each step types a key ([scan, char]) or lets milliseconds pass ({wait}).
const cases = [
  {
    name: 'Escape on the title goes past the menu to chapter 1',
    steps: [escape],
    screen: page(1, 1),
  },
  { name: 'F1 on the title is an ordinary key', steps: [[scan.F1]], screen: kMenu },
  {
    name: "F3 on a first page reached from the menu keeps the menu's binding",
    steps: [letter, [scan.F1], [scan.F3]],
    screen: page(3, 1),
  },
  {
    name: 'F3 on a first page reached back from page 2 leads to the menu',
    steps: [letter, [scan.F1], [scan.F1], [scan.F2], [scan.F3]],
    screen: kMenu,
  },
  {
    name: 'a menu key used to leave the menu does nothing on a page',
    steps: [letter, [scan.F4], [scan.F4]],
    screen: page(4, 1),
  },
  {
    name: 'F2 during the acknowledgements opens chapter 2',
    steps: [letter, [scan.F10], { wait: 3000 }, [scan.F2]],
    screen: page(2, 1),
    ended: false,
  },
  {
    name: "F10, suspended, ends the acknowledgements' wait and the run",
    steps: [letter, [scan.F10], { wait: 2000 }, [scan.F10]],
    screen: kThanks,
    ended: true,
  },
];

for (const { name, steps, screen, ended = false } of cases) {
  test(name, async () => {
    const { tarbelo, clock, type } = await startRun();
    for (const step of steps) {
      if (Array.isArray(step)) type(...step);
      else clock.advance(step.wait);
    }
    assert.equal(tarbelo.frame.screen, screen);
    assert.equal(tarbelo.ended, ended);
    if (ended) assert.equal(clock.timers.size, 0, 'no timer left after the end');
  });
}

test('F1 twice quickly stays on page 2: the second press comes while page 2 is drawn', async () => {
  const { tarbelo, type } = await startRun();
  type(...letter);
  type(scan.F1);
  assert.equal(tarbelo.frame.screen, page(1, 1));
  // Both presses reach the module together, as when the reader types faster than the page is
  // drawn: the second finds F1 suspended, and page 2 arms it again with its old target.
  const entered = tarbelo.screensEntered;
  tarbelo.key(
    { scan: scan.F1 },
    { press: false, scan: scan.F1 },
    { scan: scan.F1 },
    { press: false, scan: scan.F1 },
  );
  assert.equal(tarbelo.frame.screen, page(1, 2));
  assert.equal(tarbelo.screensEntered - entered, 2, 'page 2 entered twice');
  type(scan.F1);
  assert.equal(tarbelo.frame.screen, page(1, 3), 'F1 on page 2 then leads on');
});
