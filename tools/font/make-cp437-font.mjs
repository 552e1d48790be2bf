#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Turns GNU Unifont's hex file into the page's 8x16 font: the 256 code page 437 glyphs, 16 bytes
// each (top row first, bit 7 the left pixel), 4 KiB in all, written in base64. Its notice is
// web/font/NOTICE. The code page comes from the program's own table in
// src/screen/cp437.cpp, so the page and the terminal show the same characters.
//
//   node tools/font/make-cp437-font.mjs [unifont.hex] [cp437.cpp] > web/font/cp437-8x16.b64

import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { dirname, join } from 'node:path';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const hexPath = process.argv[2] ?? '/usr/share/unifont/unifont.hex';
const tablePath = process.argv[3] ?? join(root, 'src/screen/cp437.cpp');

// The 256 code points, in code order, from the C++ initializer of kCp437ToUnicode.
export function parseCp437Table(source) {
  const body = source.slice(source.indexOf('kCp437ToUnicode{{'), source.indexOf('}};'));
  const points = [];
  for (const m of body.matchAll(/U'(\\u[0-9A-Fa-f]{4}|\\\\|\\'|[^'\\])'/g)) {
    const literal = m[1];
    if (literal.startsWith('\\u')) points.push(parseInt(literal.slice(2), 16));
    else points.push(literal.at(-1).codePointAt(0));
  }
  if (points.length !== 256) throw new Error(`code page table has ${points.length} entries, not 256`);
  return points;
}

// Code point -> 16 bytes, for the 8-pixel-wide glyphs of the hex file.
export function parseHex(text, wanted) {
  const glyphs = new Map();
  for (const line of text.split('\n')) {
    const colon = line.indexOf(':');
    if (colon < 0) continue;
    const point = parseInt(line.slice(0, colon), 16);
    if (!wanted.has(point)) continue;
    const bits = line.slice(colon + 1).trim();
    if (bits.length !== 32) throw new Error(`U+${point.toString(16)} is not 8x16 in the hex file`);
    glyphs.set(point, Buffer.from(bits, 'hex'));
  }
  return glyphs;
}

export function buildFont(hexText, points) {
  const glyphs = parseHex(hexText, new Set(points));
  const font = Buffer.alloc(256 * 16);
  points.forEach((point, code) => {
    const glyph = glyphs.get(point);
    if (!glyph) throw new Error(`U+${point.toString(16)} (code ${code}) is missing from the hex file`);
    glyph.copy(font, code * 16);
  });
  return font;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const points = parseCp437Table(readFileSync(tablePath, 'utf8'));
  const font = buildFont(readFileSync(hexPath, 'latin1'), points);
  process.stdout.write(font.toString('base64').replace(/.{1,76}/g, '$&\n'));
}
