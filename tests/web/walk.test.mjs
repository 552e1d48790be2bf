// SPDX-License-Identifier: GPL-3.0-or-later
// The whole issue through the WebAssembly module: every screen the reader reaches shows exactly
// the cells the native engine draws for it, the six seconds of the acknowledgements pass on the
// clock, and the run ends.

import assert from 'node:assert/strict';
import test from 'node:test';

import {
  chapterStart,
  kMenu,
  kThanks,
  kTitle,
  nativeScreens,
  scan,
  startRun,
  wasmBytes,
} from './harness.mjs';

function firstDifference(actual, expected) {
  for (let i = 0; i < expected.length; ++i) {
    if (actual[i] !== expected[i]) {
      return (
        `row ${Math.floor(i / 80) + 1} column ${(i % 80) + 1}: ` +
        `0x${actual[i].toString(16)} instead of 0x${expected[i].toString(16)}`
      );
    }
  }
  return null;
}

test('the module imports nothing', () => {
  const module = new WebAssembly.Module(wasmBytes());
  assert.deepEqual(WebAssembly.Module.imports(module), []);
});

test('the whole issue shows the native screens and ends after the six seconds', async () => {
  const native = nativeScreens();
  const run = await startRun();
  const { tarbelo, clock, type } = run;
  const expectScreen = (screen, label) => {
    const frame = tarbelo.frame;
    assert.equal(frame.screen, screen, label);
    assert.equal(firstDifference(frame.cells, native[screen]), null, `${label}, screen ${screen}`);
  };

  expectScreen(kTitle, 'the title');
  assert.equal(tarbelo.waiting.kind, 'key');
  type(scan.A, 0x61);
  expectScreen(kMenu, 'the menu');
  type(scan.F2);
  expectScreen(chapterStart[2], 'F2 from the menu');
  type(scan.F1);
  expectScreen(chapterStart[2] + 1, 'F1 on the first page');
  type(scan.F2);
  expectScreen(chapterStart[2], 'F2 on the second page');
  type(scan.F3);
  expectScreen(kMenu, 'F3 on the first page, still bound from the second');
  for (let screen = chapterStart[1]; screen < kThanks; ++screen) {
    type(scan.Escape, 0x1b);
    expectScreen(screen, 'the Escape walk');
  }
  assert.equal(clock.scheduled, 0, 'no timer while the run waits for keys');
  type(scan.F10);
  expectScreen(kThanks, 'F10 on the last page');
  assert.equal(tarbelo.waiting.kind, 'time');
  assert.equal(clock.timers.size, 1, 'one timer for the timed wait');

  clock.advance(5900);
  assert.equal(tarbelo.ended, false, 'still showing the acknowledgements at 5.9 s');
  clock.advance(100);
  assert.equal(tarbelo.ended, true);
  assert.equal(tarbelo.exitStatus, 0);
  assert.deepEqual(run.ends, [0]);
  assert.equal(clock.timers.size, 0);
  expectScreen(kThanks, 'the acknowledgements stay');
  assert.equal(tarbelo.frame.cursor.visible, true, 'the cursor shows once the run has ended');
});

test('each screen has its label and offers its keys', async () => {
  const { tarbelo, type } = await startRun();
  const offered = () => Object.keys(tarbelo.frame.keys).filter((k) => tarbelo.frame.keys[k]);
  assert.equal(tarbelo.frame.label, 'Portada');
  assert.deepEqual(offered(), []);
  type(scan.A, 0x61);
  assert.equal(tarbelo.frame.label, 'Menú principal');
  assert.deepEqual(offered(), ['F1', 'F2', 'F3', 'F4', 'F10', 'Escape']);
  type(scan.F2);
  type(scan.F1);
  type(scan.F1);
  assert.equal(tarbelo.frame.label, 'Capítulo 2: Derechos y humanos, página 3 de 8');
  // F2 left the menu and stays suspended; the page offers its own F1, F2, F3.
  assert.deepEqual(offered(), ['F1', 'F2', 'F3', 'F4', 'F10', 'Escape']);
  type(scan.F10);
  assert.equal(tarbelo.frame.label, 'Agradecimientos');
});

test('restart runs the issue again from the title', async () => {
  const { tarbelo, type, clock } = await startRun();
  type(scan.A, 0x61);
  type(scan.F10);
  clock.advance(6000);
  assert.equal(tarbelo.ended, true);
  tarbelo.restart();
  assert.equal(tarbelo.ended, false);
  assert.equal(tarbelo.frame.screen, kTitle);
  type(scan.A, 0x61);
  assert.equal(tarbelo.frame.screen, kMenu);
});

test('the Escape walk labels every screen with its chapter and page', async () => {
  const chapters = [
    ['Editorial', 7],
    ['Derechos y humanos', 8],
    ['Encuentro en México', 4],
    ['Nunca más', 3],
  ];
  const expected = ['Portada', 'Menú principal'];
  chapters.forEach(([name, pages], i) => {
    for (let page = 1; page <= pages; ++page) {
      expected.push(`Capítulo ${i + 1}: ${name}, página ${page} de ${pages}`);
    }
  });
  expected.push('Agradecimientos');
  const { tarbelo, type } = await startRun();
  const labels = [tarbelo.frame.label];
  type(scan.A, 0x61);
  labels.push(tarbelo.frame.label);
  while (tarbelo.frame.screen < kThanks) {
    type(scan.Escape, 0x1b);
    labels.push(tarbelo.frame.label);
  }
  assert.deepEqual(labels, expected);
});
