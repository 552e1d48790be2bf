// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the WebAssembly module through web/tarbelo.js on a virtual clock, for the Node tests and
// the benchmarks. TARBELO_WASM and TARBELO_SCREEN_CELLS name the built module and the native
// screens (tarbelo-screen-cells); by default they are looked for in out/wasm and out/test.

import { readFileSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { kCp437Glyphs } from '../../web/cp437.js';
import { startTarbelo } from '../../web/tarbelo.js';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');

export const wasmPath = process.env.TARBELO_WASM ?? resolve(root, 'out/wasm/tarbelo.wasm');
export const cellsPath =
  process.env.TARBELO_SCREEN_CELLS ?? resolve(root, 'out/test/screen-cells.bin');

export const wasmBytes = () => readFileSync(wasmPath);
// The module built beside it whose script stops with an error report once the first page of
// chapter 1 is drawn (tests/web/refusal_issue.cpp).
export const refusalWasmBytes = () =>
  readFileSync(
    process.env.TARBELO_REFUSAL_WASM ?? resolve(dirname(wasmPath), 'tarbelo-refusal.wasm'),
  );

// The native screens: 25 of 2,000 cells, each the character code then the attribute.
export function nativeScreens() {
  const bytes = readFileSync(cellsPath);
  const screens = [];
  for (let s = 0; s < bytes.length / 4000; ++s) {
    const cells = new Uint16Array(2000);
    for (let i = 0; i < 2000; ++i)
      cells[i] = bytes[s * 4000 + 2 * i] | (bytes[s * 4000 + 2 * i + 1] << 8);
    screens.push(cells);
  }
  return screens;
}

// The 25 rows of a frame's cells as the reader sees them, in Unicode.
export function rowTexts(cells) {
  const rows = [];
  for (let row = 0; row < 25; ++row) {
    let text = '';
    for (let col = 0; col < 80; ++col) text += kCp437Glyphs[cells[row * 80 + col] & 0xff];
    rows.push(text);
  }
  return rows;
}

// Where the screens stand in the issue: the title, the menu, the chapters' first pages (by
// chapter number) and the acknowledgements.
export const kTitle = 0;
export const kMenu = 1;
export const kThanks = 24;
export const chapterStart = [null, 2, 9, 17, 21];
export const pageScreen = (chapter, n) => chapterStart[chapter] + n - 1;

export const scan = {
  Escape: 0x01,
  A: 0x1e,
  F1: 0x3b,
  F2: 0x3c,
  F3: 0x3d,
  F4: 0x3e,
  F10: 0x44,
  Ctrl: 0x1d,
  CapsLock: 0x3a,
  NumLock: 0x45,
  KeypadStar: 0x37,
  Insert: 0xe052,
  AltGr: 0xe038,
};

// A clock that moves only when told, and timers that fire as it passes them. It starts where a
// page's clock stands after a while, not at 0, as the run's times are its own.
export class VirtualClock {
  constructor(start = 86400123.25) {
    this.time = start;
    this.timers = new Map();
    this.nextId = 1;
    this.scheduled = 0;
  }
  now = () => this.time;
  setTimer = (fn, ms) => {
    const id = this.nextId++;
    this.timers.set(id, { fn, at: this.time + ms });
    ++this.scheduled;
    return id;
  };
  clearTimer = (id) => {
    this.timers.delete(id);
  };
  // Moves the clock on by `ms`, firing each timer whose moment comes, in order.
  // A run that waits schedules one timer per wait; many more mean the page spins.
  advance(ms) {
    const end = this.time + ms;
    for (let fired = 0; ; ++fired) {
      if (fired > 100) throw new Error('timers keep firing while the clock stands still');
      let first = null;
      for (const [id, timer] of this.timers) {
        if (timer.at <= end && (first === null || timer.at < first[1].at)) first = [id, timer];
      }
      if (first === null) break;
      this.timers.delete(first[0]);
      this.time = Math.max(this.time, first[1].at);
      first[1].fn();
    }
    this.time = end;
  }
}

// Starts a run on a virtual clock and records every frame, state and the end.
export async function startRun(bytes = wasmBytes()) {
  const clock = new VirtualClock();
  const frames = [];
  const ends = [];
  const printed = [];
  const states = [];
  const tarbelo = await startTarbelo(bytes, {
    now: clock.now,
    setTimer: clock.setTimer,
    clearTimer: clock.clearTimer,
    onFrame: (frame) => frames.push({ ...frame, cells: frame.cells.slice() }),
    onState: (state) => states.push(state),
    onEnd: (status) => ends.push(status),
    onPrinter: (bytes) => printed.push(...bytes),
  });
  // A press and its release, as a reader types a key.
  const type = (code, char = 0) => {
    tarbelo.key({ press: true, scan: code, char });
    tarbelo.key({ press: false, scan: code });
  };
  return { tarbelo, clock, frames, states, ends, printed, type };
}
