// SPDX-License-Identifier: GPL-3.0-or-later
// The keys that reach past the script in the WebAssembly build: the printer echo's bytes come out
// through onPrinter, and the pause holds the run until a key ends it.

import assert from 'node:assert/strict';
import test from 'node:test';

import { scan, startRun } from './harness.mjs';

const kCtrl = 0x1d;
const kPrintScreen = 0xe037;
const kNumLock = 0x45;

const withCtrl = (tarbelo, code) =>
  tarbelo.key(
    { scan: kCtrl },
    { scan: code },
    { press: false, scan: code },
    { press: false, scan: kCtrl },
  );

test('Ctrl+PrintScreen echoes what is printed to the printer, CR LF at line ends', async () => {
  const { tarbelo, printed, type } = await startRun();
  type(scan.A, 0x61);
  withCtrl(tarbelo, kPrintScreen);
  assert.equal(printed.length, 0, 'nothing printed while the menu waits');
  type(scan.F1);
  const text = String.fromCharCode(...printed);
  assert.match(text, /Editorial/);
  assert.ok(text.includes('\r\n'));
  const before = printed.length;
  withCtrl(tarbelo, kPrintScreen);
  type(scan.F1);
  assert.equal(printed.length, before, 'the second press turns the echo off');
});

test('Ctrl+NumLock pauses the run: a trapped key waits, an ordinary key ends the pause', async () => {
  const { tarbelo, type } = await startRun();
  type(scan.A, 0x61);
  type(scan.F1);
  const page = tarbelo.frame.screen;
  withCtrl(tarbelo, kNumLock);
  type(scan.F1);
  assert.equal(tarbelo.frame.screen, page, 'F1 is taken, but the run stays paused');
  assert.equal(tarbelo.waiting.kind, 'key');
  type(scan.A, 0x61);
  assert.equal(tarbelo.frame.screen, page + 1, 'once the pause ends, F1 leads on');
});
