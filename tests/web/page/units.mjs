// SPDX-License-Identifier: GPL-3.0-or-later
// The page's pieces that need no browser: the code page table against the program's own, the fit
// of the picture, the cell painter, the unpacking of the module and the page made in one file.
//   node --test tests/web/page/units.mjs

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { kCp437Glyphs, cp437FromChar } from '../../../web/cp437.js';
import {
  paintCells,
  fitPicture,
  kWidth,
  kCellWidth,
  kPalette,
  kBlankCell,
  decodeBase64,
} from '../../../web/screen.js';
import { parseCp437Table, parsePsf1, buildFont } from '../../../tools/font/make-cp437-font.mjs';
import { makePage } from '../../../tools/web/make-page.mjs';
import { unpackGzip } from '../../../web/unpack.js';
import { gzipSync, gunzipSync } from 'node:zlib';

const root = new URL('../../../', import.meta.url);

test('the page shows every code as the terminal does', () => {
  const points = parseCp437Table(readFileSync(new URL('src/screen/cp437.cpp', root), 'utf8'));
  assert.deepEqual(
    [...kCp437Glyphs].map((c) => c.codePointAt(0)),
    points,
  );
});

// A PSF version 1 font of 256 glyphs whose glyph n is all rows n, with a Unicode table.
function psf1(table) {
  const words = table.flatMap((points) => [...points, 0xffff]);
  const bytes = new Uint8Array(4 + 256 * 16 + words.length * 2);
  bytes.set([0x36, 0x04, 0x02, 16]);
  for (let glyph = 0; glyph < 256; ++glyph) bytes.fill(glyph, 4 + glyph * 16, 4 + glyph * 16 + 16);
  words.forEach((word, i) => bytes.set([word & 0xff, word >> 8], 4 + 256 * 16 + i * 2));
  return bytes;
}

test("the font comes from the console font's Unicode table, its gaps from the hex file", () => {
  // Glyph 1 is "A" and, after 0xFFFE, the sequence A + acute (not a glyph of its own); glyph 2
  // is "B" and the triangle the pointer ► stands in for; glyph 3 "Á".
  const table = Array.from({ length: 256 }, () => []);
  table[1] = [0x41, 0xfffe, 0x41, 0x301];
  table[2] = [0x42, 0x25b6];
  table[3] = [0xc1];
  const glyphs = parsePsf1(psf1(table));
  assert.deepEqual([...glyphs.keys()], [0x41, 0x42, 0x25b6, 0xc1]);
  const hex = '00E5:' + '5a'.repeat(16) + '\n0041:' + 'ff'.repeat(16) + '\n';
  const points = Array.from({ length: 256 }, () => 0x41);
  points[1] = 0x42;
  points[2] = 0x25ba; // ►: the console font's triangle
  points[3] = 0xe5; // å: only in the hex file
  const { font, filled } = buildFont(glyphs, hex, points);
  assert.deepEqual([font[0], font[16], font[32], font[48]], [1, 2, 2, 0x5a]);
  assert.deepEqual(filled, [3]);
  assert.throws(() => buildFont(glyphs, hex, points.with(4, 0x2302)), /U\+2302 \(code 4\)/);
  const broken = [
    ['not PSF', new Uint8Array(8)],
    ['no table', psf1(table).with(2, 0)],
    ['table cut short', psf1(table).subarray(0, 4 + 256 * 16 + 5)],
  ];
  for (const [label, bytes] of broken) assert.throws(() => parsePsf1(bytes), Error, label);
});

test('the committed font draws double frames with two lines and single ones with one', () => {
  const font = decodeBase64(readFileSync(new URL('web/font/cp437-8x16.b64', root), 'utf8'));
  const rowsSet = (code) =>
    [...font.subarray(code * 16, code * 16 + 16)].filter((bits) => bits === 0xff).length;
  const columnsSet = (code) =>
    [0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01].filter((bit) =>
      font.subarray(code * 16, code * 16 + 16).every((bits) => bits & bit),
    ).length;
  // code, full rows, full columns: ═ ─ ║ │ ╬
  const cases = [
    [0xcd, 2, 0],
    [0xc4, 1, 0],
    [0xba, 0, 4],
    [0xb3, 0, 2],
    [0xce, 0, 0],
  ];
  for (const [code, rows, columns] of cases) {
    assert.deepEqual(
      [rowsSet(code), columnsSet(code)],
      [rows, columns],
      `code 0x${code.toString(16)}`,
    );
  }
});

test('typed characters become their code page 437 codes', () => {
  const cases = [
    ['a', 97],
    ['ñ', 0xa4],
    ['Ñ', 0xa5],
    ['¿', 0xa8],
    ['¡', 0xad],
    ['á', 0xa0],
    ['é', 0x82],
    ['º', 0xa7],
    [' ', 32],
    ['€', 0],
    ['Dead', 0],
    ['', 0],
  ];
  for (const [ch, code] of cases) assert.equal(cp437FromChar(ch), code, JSON.stringify(ch));
});

test('the picture fills its room at 4:3 in whole device pixels, scaled first by whole factors', () => {
  const cases = [
    // room width, height, device pixel ratio, CSS width, height, device pixels per dot across, down
    [1280, 800, 1, 1064, 798, 1, 1],
    [1920, 1080, 1, 1440, 1080, 2, 2],
    [2160, 1620, 1, 2160, 1620, 3, 4],
    [960, 720, 2, 960, 720, 2, 3],
    [1000, 750, 1.5, 1000, 750, 2, 2],
    [1280, 800, 2, 1066, 799.5, 2, 3],
    [320, 240, 1, 320, 240, 1, 1],
    [390, 844, 3, 1168 / 3, 292, 1, 2],
    [844, 390, 3, 520, 390, 2, 2],
    // Too small for one device pixel per dot, or no room at all: still factors of 1.
    [100, 100, 1, 100, 75, 1, 1],
    [0, 500, 1, 0, 0, 1, 1],
    [-5, 500, 1, 0, 0, 1, 1],
    [NaN, 500, 1, 0, 0, 1, 1],
    [800, 600, 0, 800, 600, 1, 1],
  ];
  for (const [width, height, ratio, ...want] of cases) {
    const got = fitPicture(width, height, ratio);
    assert.deepEqual(
      [got.width, got.height, got.factorX, got.factorY],
      want,
      `${width}x${height} at ${ratio}`,
    );
  }
});

test('only changed cells are painted, foreground on background, nine dots wide', () => {
  const font = new Uint8Array(256 * 16);
  font[0x41 * 16] = 0x81; // "A": the top row's first and eighth dots
  font[0xc4 * 16] = 0x81; // "─" (a line-drawing code): the same
  font[0xdf * 16] = 0x01; // "▀", the last line-drawing code
  font[0xe0 * 16] = 0x01; // "α", the first code after them
  const shown = new Uint16Array(2000).fill(kBlankCell);
  const cells = new Uint16Array(2000).fill(kBlankCell);
  const pixels = new Uint32Array(kWidth * 400).fill(7);
  cells[81] = 0x41 | (0x1c << 8); // row 2, column 2: light red on blue
  assert.deepEqual(paintCells(pixels, font, cells, shown), [1, 1, 1, 1]);
  const word = (rgb) => (0xff000000 | ((rgb & 0xff) << 16) | (rgb & 0xff00) | (rgb >> 16)) >>> 0;
  const [fg, bg] = [word(kPalette[12]), word(kPalette[1])];
  const dots = (row, column) => [
    ...pixels.subarray(
      row * 16 * kWidth + column * kCellWidth,
      row * 16 * kWidth + (column + 1) * kCellWidth,
    ),
  ];
  assert.deepEqual(
    dots(1, 1),
    [fg, bg, bg, bg, bg, bg, bg, fg, bg],
    'the ninth dot of a letter is blank',
  );
  assert.equal(pixels[0], 7, 'an unchanged cell is not painted');
  assert.equal(paintCells(pixels, font, cells, shown), null, 'nothing changed, nothing painted');
  // The ninth dot repeats the eighth for the codes 0xC0-0xDF only.
  for (const [code, ninth] of [
    [0xc4, fg],
    [0xdf, fg],
    [0xe0, bg],
  ]) {
    cells[81] = code | (0x1c << 8);
    paintCells(pixels, font, cells, shown);
    assert.deepEqual(dots(1, 1).slice(7), [fg, ninth], `code 0x${code.toString(16)}`);
  }
});

test('a blank cell is painted only when its background changes', () => {
  const font = new Uint8Array(256 * 16);
  const shown = new Uint16Array(2000).fill(kBlankCell);
  const cells = new Uint16Array(2000).fill(kBlankCell);
  const pixels = new Uint32Array(kWidth * 400);
  cells[0] = 0x20 | (0x04 << 8); // a red space on black
  cells[1] = 0x00 | (0x0c << 8); // code 0, light red on black
  cells[2] = 0xff | (0x04 << 8); // code 255 on black
  assert.equal(paintCells(pixels, font, cells, shown), null);
  cells[3] = 0x20 | (0x14 << 8); // a space on blue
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
  for (const [label, bytes] of [
    ['empty', new Uint8Array(0)],
    ['short', new Uint8Array([1, 2, 3])],
    ['many chunks', big],
  ]) {
    assert.deepEqual(await unpackGzip(gzipSync(bytes)), bytes, label);
  }
  const packed = gzipSync(big);
  const damaged = [
    ['cut short', packed.subarray(0, packed.length >> 1)],
    ['not gzip', new Uint8Array([1, 2, 3, 4])],
    ['nothing', new Uint8Array(0)],
  ];
  for (const [label, bytes] of damaged) await assert.rejects(unpackGzip(bytes), Error, label);
  // A rejection nobody awaited would show now, before the test ends.
  await new Promise((done) => setTimeout(done, 10));
});
