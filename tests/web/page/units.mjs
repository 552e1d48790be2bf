// SPDX-License-Identifier: GPL-3.0-or-later
// The page's pieces that need no browser: the code page table against the program's own, the fit
// of the picture, the cell painter, the unpacking of the module and the page made in one file.
//   node --test tests/web/page/units.mjs

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { kCp437Glyphs, cp437FromChar } from '../../../web/cp437.js';
import { paintCells, fitScale, kWidth, kPalette, kBlankCell } from '../../../web/screen.js';
import { parseCp437Table } from '../../../tools/font/make-cp437-font.mjs';
import { makePage } from '../../../tools/web/make-page.mjs';
import { unpackGzip } from '../../../web/unpack.js';
import { gzipSync, gunzipSync } from 'node:zlib';

const root = new URL('../../../', import.meta.url);

test('the page shows every code as the terminal does', () => {
  const points = parseCp437Table(readFileSync(new URL('src/screen/cp437.cpp', root), 'utf8'));
  assert.deepEqual([...kCp437Glyphs].map((c) => c.codePointAt(0)), points);
});

test('typed characters become their code page 437 codes', () => {
  const cases = [['a', 97], ['ñ', 0xa4], ['Ñ', 0xa5], ['¿', 0xa8], ['¡', 0xad], ['á', 0xa0],
                 ['é', 0x82], ['º', 0xa7], [' ', 32], ['€', 0], ['Dead', 0], ['', 0]];
  for (const [ch, code] of cases) assert.equal(cp437FromChar(ch), code, JSON.stringify(ch));
});

test('the picture takes whole device pixels when they fill most of the room', () => {
  const cases = [
    // room width, height, device pixel ratio, CSS pixels per picture pixel
    [1300, 820, 1, 2], [700, 480, 1, 1], [800, 500, 1, 1.25], [900, 600, 1, 900 / 640], [1280, 700, 1, 1.75],
    [390, 700, 3, 390 / 640],
    [640, 400, 2, 1], [1000, 2000, 2, 1.5],
  ];
  for (const [width, height, ratio, want] of cases) {
    assert.equal(fitScale(width, height, ratio), want, `${width}x${height} at ${ratio}`);
  }
});

test('only changed cells are painted, foreground on background', () => {
  const font = new Uint8Array(256 * 16);
  font[0x41 * 16] = 0x80;  // "A": one pixel, top left
  const shown = new Uint16Array(2000).fill(kBlankCell);
  const cells = new Uint16Array(2000).fill(kBlankCell);
  const pixels = new Uint32Array(kWidth * 400).fill(7);
  cells[81] = 0x41 | (0x1c << 8);  // row 2, column 2: light red on blue
  assert.deepEqual(paintCells(pixels, font, cells, shown), [1, 1, 1, 1]);
  const word = (rgb) => (0xff000000 | ((rgb & 0xff) << 16) | (rgb & 0xff00) | (rgb >> 16)) >>> 0;
  const at = 16 * kWidth + 8;
  assert.equal(pixels[at], word(kPalette[12]));
  assert.equal(pixels[at + 1], word(kPalette[1]));
  assert.equal(pixels[0], 7, 'an unchanged cell is not painted');
  assert.equal(paintCells(pixels, font, cells, shown), null, 'nothing changed, nothing painted');
});

test('a blank cell is painted only when its background changes', () => {
  const font = new Uint8Array(256 * 16);
  const shown = new Uint16Array(2000).fill(kBlankCell);
  const cells = new Uint16Array(2000).fill(kBlankCell);
  const pixels = new Uint32Array(kWidth * 400);
  cells[0] = 0x20 | (0x04 << 8);   // a red space on black
  cells[1] = 0x00 | (0x0c << 8);   // code 0, light red on black
  cells[2] = 0xff | (0x04 << 8);   // code 255 on black
  assert.equal(paintCells(pixels, font, cells, shown), null);
  cells[3] = 0x20 | (0x14 << 8);   // a space on blue
  assert.deepEqual(paintCells(pixels, font, cells, shown), [0, 0, 3, 3]);
});

test('the page is one file: one inline script, its imports bundled, the font and module in it', async () => {
  const wasm = Uint8Array.from({ length: 300 }, (_, i) => i & 0xff);
  const html = await makePage({ wasm });
  const scripts = [...html.matchAll(/<script\b[^>]*>([\s\S]*?)<\/script>/g)];
  assert.equal(scripts.length, 1);
  const script = scripts[0][1];
  assert.doesNotMatch(script, /\bimport\s*[{*"']|\bimport\(/, 'every import is bundled');
  assert.doesNotMatch(html, /@STYLE@|@SCRIPT@|\bsrc=|<link rel="stylesheet"/);
  const font = readFileSync(new URL('web/font/cp437-8x16.b64', root), 'utf8').replace(/\s+/g, '');
  assert.ok(script.includes(`"${font}"`), 'the font is inline');
  const packed = [...script.matchAll(/"(H4sI[A-Za-z0-9+/=]+)"/g)];
  assert.equal(packed.length, 1, 'one gzip-packed module');
  assert.deepEqual(new Uint8Array(gunzipSync(Buffer.from(packed[0][1], 'base64'))), wasm);
});

test('the module unpacks from gzip; damaged data is an error, not a stray rejection', async () => {
  const big = Uint8Array.from({ length: 300000 }, (_, i) => (i * 7919) % 251);
  for (const [label, bytes] of [['empty', new Uint8Array(0)], ['short', new Uint8Array([1, 2, 3])],
                                ['many chunks', big]]) {
    assert.deepEqual(await unpackGzip(gzipSync(bytes)), bytes, label);
  }
  const packed = gzipSync(big);
  const damaged = [['cut short', packed.subarray(0, packed.length >> 1)],
                   ['not gzip', new Uint8Array([1, 2, 3, 4])], ['nothing', new Uint8Array(0)]];
  for (const [label, bytes] of damaged) await assert.rejects(unpackGzip(bytes), Error, label);
  // A rejection nobody awaited would show now, before the test ends.
  await new Promise((done) => setTimeout(done, 10));
});
