// SPDX-License-Identifier: GPL-3.0-or-later
// What the loader reports of the run's state (the pause, the printer echo, the end) and of the
// keys a screen offers is what the module holds, however the reader got there: the page keeps no
// copy of its own that could drift from the run.

import assert from 'node:assert/strict';
import test from 'node:test';

import {
  kMenu,
  kThanks,
  pageScreen,
  refusalWasmBytes,
  rowTexts,
  scan,
  startRun,
} from './harness.mjs';

const letter = [scan.A, 0x61];
const press = (code, char = 0) => ({ press: true, scan: code, char });
const release = (code) => ({ press: false, scan: code });
const field = (states, name) => states.map((state) => state[name]);

test('the state is reported once at the start', async () => {
  const { tarbelo, states } = await startRun();
  assert.deepEqual(states, [{ paused: false, printerEcho: false, ended: false, exitStatus: null }]);
  assert.deepEqual(tarbelo.state, states[0]);
});

test('a held Ctrl+P toggles the printer echo on every repeat, as the module does', async () => {
  const { tarbelo, states, type } = await startRun();
  type(...letter);
  tarbelo.key(press(scan.Ctrl));
  const seen = [];
  // The key repeats while held: presses with no release between them.
  for (let repeat = 0; repeat < 3; ++repeat) {
    tarbelo.key(press(scan.KeypadStar));
    seen.push(tarbelo.printerEcho);
  }
  tarbelo.key(release(scan.KeypadStar));
  tarbelo.key(release(scan.Ctrl));
  assert.deepEqual(seen, [true, false, true]);
  assert.deepEqual(field(states, 'printerEcho'), [false, true, false, true]);
  assert.equal(tarbelo.printerEcho, true, 'a release toggles nothing');
});

test('an error stop turns the printer echo off, and the end says how it came', async () => {
  const { tarbelo, clock, states, ends, type } = await startRun(refusalWasmBytes());
  type(...letter);
  tarbelo.key(
    press(scan.Ctrl),
    press(scan.KeypadStar),
    release(scan.KeypadStar),
    release(scan.Ctrl),
  );
  assert.equal(tarbelo.printerEcho, true);
  type(scan.F1); // the first page of chapter 1 stops with an error report
  assert.ok(rowTexts(tarbelo.frame.cells).some((row) => row.includes('Illegal function call')));
  assert.equal(tarbelo.printerEcho, false);
  assert.deepEqual(states.at(-1), {
    paused: false,
    printerEcho: false,
    ended: false,
    exitStatus: null,
  });
  assert.deepEqual(tarbelo.frame.offers, [], 'no key leads anywhere from the error report');
  clock.advance(1000);
  type(...letter); // "Hit any key to return to system"
  assert.deepEqual(states.at(-1), {
    paused: false,
    printerEcho: false,
    ended: true,
    exitStatus: 1,
  });
  assert.deepEqual(ends, [1]);
  assert.deepEqual(tarbelo.frame.offers, [], 'nothing offered once ended');
});

test('the end is reported however the acknowledgements end', async () => {
  for (const [how, end] of [
    ['time', (run) => run.clock.advance(6000)],
    ['a key', (run) => run.type(...letter)],
  ]) {
    const run = await startRun();
    run.type(...letter);
    run.type(scan.F10);
    end(run);
    assert.deepEqual(
      run.states.at(-1),
      { paused: false, printerEcho: false, ended: true, exitStatus: 0 },
      how,
    );
    assert.deepEqual(run.tarbelo.frame.offers, [], how);
  }
});

test('Ctrl+S pauses until a key that ends the pause, whatever keys come between', async () => {
  const { tarbelo, states, type } = await startRun();
  type(...letter);
  type(scan.F1);
  type(scan.F1);
  assert.equal(tarbelo.frame.screen, pageScreen(1, 2));
  tarbelo.key(press(scan.Ctrl), press(scan.NumLock), release(scan.NumLock), release(scan.Ctrl));
  assert.equal(tarbelo.paused, true);
  // A trapped key is taken by its trap; the lock keys, Insert and Alt are taken and go nowhere.
  for (const [name, code] of [
    ['F1', scan.F1],
    ['F2', scan.F2],
    ['Caps Lock', scan.CapsLock],
    ['Insert', scan.Insert],
    ['AltGr', scan.AltGr],
  ]) {
    type(code);
    assert.equal(tarbelo.paused, true, `still paused after ${name}`);
    assert.equal(states.at(-1).paused, true, `reported paused after ${name}`);
    assert.equal(tarbelo.frame.screen, pageScreen(1, 2), `no page turned by ${name}`);
  }
  type(...letter);
  assert.equal(tarbelo.paused, false);
  assert.deepEqual(field(states, 'paused'), [false, true, false]);
});

test('the pause is not reported once the run has ended', async () => {
  const { tarbelo, states, type } = await startRun();
  type(...letter);
  type(scan.F10);
  // Ctrl ends the acknowledgements' wait before the pause can hold anything.
  tarbelo.key(press(scan.Ctrl), press(scan.NumLock));
  assert.equal(tarbelo.ended, true);
  assert.equal(tarbelo.paused, false);
  assert.equal(states.at(-1).paused, false);
});

// The F keys a frame offers and what they mean, as the screen's rows say it: a page's hint row
// ("F1-Seguir F2-Menú principal") and the menu's option lines ("(F1) Editorial").
function keysNamedOnRows(rows) {
  const named = [];
  for (const m of rows[20].matchAll(/F(\d+)-(.+?)(?=\s+F\d+-|\s*║)/g))
    named.push([`F${m[1]}`, m[2]]);
  for (const row of rows) {
    const m = /\(F(\d+)\) (.+?)\s*║/.exec(row);
    if (m) named.push([`F${m[1]}`, m[2]]);
  }
  const order = ['F1', 'F2', 'F3', 'F4', 'F10'];
  return named
    .sort((a, b) => order.indexOf(a[0]) - order.indexOf(b[0]))
    .map(([key, meaning]) => ({ key, meaning }));
}

test('every screen offers the keys its rows name, with their meanings, and Escape', async () => {
  const { tarbelo, type } = await startRun();
  assert.deepEqual(tarbelo.frame.offers, [], 'the title: any key goes on');
  type(...letter);
  const menu = tarbelo.frame;
  assert.equal(menu.screen, kMenu);
  assert.deepEqual(
    menu.offers.map(({ key, meaning }) => `${key} ${meaning}`),
    [
      'F1 Editorial',
      'F2 Derechos y humanos',
      'F3 Encuentro Anarquista en México',
      'F4 Nunca más',
      'F10 Salir de Tarbelo Orbenatila',
      'Escape Siguiente',
    ],
  );
  // From the menu on, F3, F4 and F10 stay bound on pages that do not name them: no button.
  type(scan.F1);
  for (;;) {
    const frame = tarbelo.frame;
    if (frame.screen === kThanks) break;
    const expected = [
      ...keysNamedOnRows(rowTexts(frame.cells)),
      { key: 'Escape', meaning: 'Siguiente' },
    ];
    assert.deepEqual(frame.offers, expected, frame.label);
    for (const { key } of frame.offers) assert.ok(frame.keys[key], `${frame.label}: ${key} works`);
    type(scan.Escape, 0x1b);
  }
  assert.deepEqual(
    tarbelo.frame.offers,
    [{ key: 'Escape', meaning: 'Terminar' }],
    'the acknowledgements: any key ends them',
  );
});
