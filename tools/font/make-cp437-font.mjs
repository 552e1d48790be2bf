#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the page's 8x16 font: the 256 code page 437 glyphs, 16 bytes each (top row first, bit 7
// the left pixel), 4 KiB in all, written in base64. The glyphs are the VGA-style console font
// FullGreek-VGA16 of Debian's console-setup-linux, found through its Unicode table; the four
// letters it lacks (å ì Å ò) come from GNU Unifont's hex file. Their notice is web/font/NOTICE.
// The code page comes from the program's own table in src/screen/cp437.cpp, so the page and the
// terminal show the same characters.
//
//   node tools/font/make-cp437-font.mjs [font.psf.gz] [unifont.hex] [cp437.cpp] \
//     > web/font/cp437-8x16.b64

import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { dirname, join } from 'node:path';
import { gunzipSync } from 'node:zlib';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const psfPath = process.argv[2] ?? '/usr/share/consolefonts/FullGreek-VGA16.psf.gz';
const hexPath = process.argv[3] ?? '/usr/share/unifont/unifont.hex';
const tablePath = process.argv[4] ?? join(root, 'src/screen/cp437.cpp');

const kGlyphBytes = 16;

// The console font lists the pointers of codes 0x10 and 0x11 (► ◄) under the triangles that
// are their shapes (▶ ◀).
const kStandIns = new Map([
  [0x25ba, 0x25b6],
  [0x25c4, 0x25c0],
]);

// The 256 code points, in code order, from the C++ initializer of kCp437ToUnicode.
export function parseCp437Table(source) {
  const body = source.slice(source.indexOf('kCp437ToUnicode{{'), source.indexOf('}};'));
  const points = [];
  for (const m of body.matchAll(/U'(\\u[0-9A-Fa-f]{4}|\\\\|\\'|[^'\\])'/g)) {
    const literal = m[1];
    if (literal.startsWith('\\u')) points.push(parseInt(literal.slice(2), 16));
    else points.push(literal.at(-1).codePointAt(0));
  }
  if (points.length !== 256) {
    throw new Error(`code page table has ${points.length} entries, not 256`);
  }
  return points;
}

// Code point -> 16 bytes, from a PSF version 1 console font of 8x16 glyphs with a Unicode table
// (each glyph's code points as 16-bit words, sequences after 0xFFFE skipped, 0xFFFF at the end).
export function parsePsf1(bytes) {
  if (bytes[0] !== 0x36 || bytes[1] !== 0x04) throw new Error('not a PSF version 1 font');
  const mode = bytes[2];
  if (!(mode & 0x02)) throw new Error('the font has no Unicode table');
  if (bytes[3] !== kGlyphBytes) throw new Error(`the font's glyphs are 8x${bytes[3]}, not 8x16`);
  const count = mode & 0x01 ? 512 : 256;
  const glyphs = new Map();
  let at = 4 + count * kGlyphBytes;
  for (let glyph = 0; glyph < count; ++glyph) {
    let inSequence = false;
    for (;;) {
      if (at + 2 > bytes.length) throw new Error('the Unicode table ends early');
      const point = bytes[at] | (bytes[at + 1] << 8);
      at += 2;
      if (point === 0xffff) break;
      if (point === 0xfffe) inSequence = true;
      else if (!inSequence && !glyphs.has(point)) {
        const start = 4 + glyph * kGlyphBytes;
        glyphs.set(point, Buffer.from(bytes.subarray(start, start + kGlyphBytes)));
      }
    }
  }
  return glyphs;
}

// Code point -> 16 bytes, for the 8-pixel-wide glyphs of a hex file.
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

// The 256 glyphs: each code's from the console font, else from its stand-in there, else from
// the hex file. Returns the font and the codes the hex file filled.
export function buildFont(consoleGlyphs, hexText, points) {
  const fromConsole = (point) =>
    consoleGlyphs.get(point) ?? consoleGlyphs.get(kStandIns.get(point));
  const lacking = points.filter((point) => !fromConsole(point));
  const hexGlyphs = parseHex(hexText, new Set(lacking));
  const font = Buffer.alloc(256 * kGlyphBytes);
  const filled = [];
  points.forEach((point, code) => {
    let glyph = fromConsole(point);
    if (!glyph) {
      glyph = hexGlyphs.get(point);
      filled.push(code);
    }
    if (!glyph) throw new Error(`U+${point.toString(16)} (code ${code}) is in neither font`);
    glyph.copy(font, code * kGlyphBytes);
  });
  return { font, filled };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const points = parseCp437Table(readFileSync(tablePath, 'utf8'));
  const consoleGlyphs = parsePsf1(gunzipSync(readFileSync(psfPath)));
  const { font } = buildFont(consoleGlyphs, readFileSync(hexPath, 'latin1'), points);
  process.stdout.write(font.toString('base64').replace(/.{1,76}/g, '$&\n'));
}
