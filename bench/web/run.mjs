#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of the WebAssembly build: the module's size raw and gzip -9 (target: 48 KiB gzip at
// most), one page flip under Node (a key event in, the frame out) cold and warm (target: under
// 50 µs warm), and the whole issue walked with Escape. Run after building out/wasm:
//   node bench/web/run.mjs [path/to/tarbelo.wasm]

import { readFileSync } from 'node:fs';
import { constants, gzipSync } from 'node:zlib';

import { scan, wasmPath } from '../../tests/web/harness.mjs';
import { startTarbelo } from '../../web/tarbelo.js';

const bytes = readFileSync(process.argv[2] ?? wasmPath);
const { F1: kF1, F2: kF2, Escape: kEscape, A: kA } = scan;

const gzip = gzipSync(bytes, { level: constants.Z_BEST_COMPRESSION }).length;
const kib = (n) => (n / 1024).toFixed(1);
console.log(
  `module           ${bytes.length} bytes raw (${kib(bytes.length)} KiB), ` +
    `${gzip} bytes gzip -9 (${kib(gzip)} KiB; target <= 48 KiB)`,
);

// A clock that never fires: the flips and the walk wait only for keys until the end.
const quiet = { setTimer: () => 0, clearTimer: () => {} };
const type = (tarbelo, scan, char = 0) => {
  tarbelo.key({ press: true, scan, char });
  tarbelo.key({ press: false, scan });
};
const microseconds = (ns) => (Number(ns) / 1e3).toFixed(1);

async function startAtChapterTwo() {
  const module = await WebAssembly.compile(bytes);
  let frames = 0;
  const tarbelo = await startTarbelo(module, { ...quiet, onFrame: () => ++frames });
  type(tarbelo, kA, 0x61);
  type(tarbelo, kF2);
  return { tarbelo, frames: () => frames };
}

// Start-up: compiling the module, instantiating it and running it to the title's first frame.
const startups = [];
for (let i = 0; i < 20; ++i) {
  const begin = process.hrtime.bigint();
  let shown = false;
  await startTarbelo(bytes, {
    ...quiet,
    onFrame: () => {
      shown = true;
    },
  });
  if (!shown) throw new Error('no first frame');
  startups.push(process.hrtime.bigint() - begin);
}

// Cold: the first flip of a freshly started module; each sample a new instance.
const cold = [];
for (let i = 0; i < 20; ++i) {
  const { tarbelo } = await startAtChapterTwo();
  const start = process.hrtime.bigint();
  tarbelo.key({ press: true, scan: kF1 });
  cold.push(process.hrtime.bigint() - start);
}

// Warm: F1 and F2 back and forth between pages 1 and 2 of chapter 2; each flip is a press and
// its release, and the release redraws nothing.
const { tarbelo, frames } = await startAtChapterTwo();
const flips = 20000;
for (let i = 0; i < 2000; ++i) type(tarbelo, i % 2 ? kF2 : kF1);
const before = frames();
const start = process.hrtime.bigint();
for (let i = 0; i < flips; ++i) {
  tarbelo.key({ press: true, scan: i % 2 ? kF2 : kF1 });
  tarbelo.key({ press: false, scan: i % 2 ? kF2 : kF1 });
}
const warm = (process.hrtime.bigint() - start) / BigInt(flips);
if (frames() - before < flips) throw new Error('a flip gave no frame');

// The whole issue walked with Escape, from start to the acknowledgements.
const walks = [];
for (let i = 0; i < 20; ++i) {
  const module = await WebAssembly.compile(bytes);
  const begin = process.hrtime.bigint();
  const run = await startTarbelo(module, quiet);
  type(run, kA, 0x61);
  for (let s = 2; s <= 24; ++s) type(run, kEscape, 0x1b);
  if (run.frame.screen !== 24) throw new Error('the walk did not reach the acknowledgements');
  walks.push(process.hrtime.bigint() - begin);
}

const median = (list) => [...list].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0))[list.length >> 1];
console.log(
  `start-up         ${microseconds(median(startups))} µs to the title's frame, ` +
    `compiling included (median of ${startups.length})`,
);
console.log(`page flip cold   ${microseconds(median(cold))} µs (median of ${cold.length})`);
console.log(`page flip warm   ${microseconds(warm)} µs (mean of ${flips}; target < 50 µs)`);
console.log(
  `Escape walk      ${microseconds(median(walks))} µs for 25 screens, start included ` +
    `(median of ${walks.length})`,
);
