// SPDX-License-Identifier: GPL-3.0-or-later
// The reading text the loader gives for each screen (frame.reading, readingOf): the words a
// reader hears, against the rows the screen draws, with no frame and no divided word.

import assert from 'node:assert/strict';
import test from 'node:test';

import { kMenu, kThanks, kTitle, pageScreen, rowTexts, scan, startRun } from './harness.mjs';

const heading = (text) => ({ kind: 'heading', text });
const paragraph = (text) => ({ kind: 'paragraph', text });
const item = (text) => ({ kind: 'item', text });

// Every screen as the Escape walk reaches it: [frame, reading] from the title to the end.
async function walk() {
  const { tarbelo, type } = await startRun();
  const screens = [];
  const keep = () => {
    const frame = tarbelo.frame;
    screens.push({ screen: frame.screen, rows: rowTexts(frame.cells), reading: frame.reading });
  };
  keep();
  type(scan.A, 0x61);
  keep();
  while (tarbelo.frame.screen !== kThanks) {
    type(scan.Escape, 0x1b);
    keep();
  }
  return { tarbelo, screens };
}

// A page's body rows (9-19), from column 9 to 72, trimmed; empty rows left out.
const bodyRows = (rows) =>
  rows
    .slice(8, 19)
    .map((row) => row.slice(8, 72).trim())
    .filter(Boolean);
const dividesWord = (row) => /\p{L}-$/u.test(row);
const firstWord = (row) => row.split(' ')[0];

test('the title reads as its name, number and subtitle', async () => {
  const { tarbelo } = await startRun();
  assert.equal(tarbelo.frame.screen, kTitle);
  assert.deepEqual(tarbelo.frame.reading, [
    heading('Tarbelo Orbenatila'),
    paragraph('Nº 1'),
    paragraph('Revista Electrónica Anarquista'),
  ]);
});

test('the menu reads as its motto and its options, without their keys', async () => {
  const { tarbelo, type } = await startRun();
  type(scan.A, 0x61);
  assert.equal(tarbelo.frame.screen, kMenu);
  assert.deepEqual(tarbelo.frame.reading, [
    paragraph(
      'Libertad sin socialismo es privilegio, injusticia; ' +
        'Socialismo sin libertad es esclavitud y brutalidad.',
    ),
    item('Editorial'),
    item('Derechos y humanos'),
    item('Encuentro Anarquista en México'),
    item('Nunca más'),
    item('Salir de Tarbelo Orbenatila'),
  ]);
});

test("a paragraph the page end cuts goes on as the next page's first", async () => {
  const { tarbelo } = await startRun();
  const first = tarbelo.readingOf(pageScreen(1, 1));
  const second = tarbelo.readingOf(pageScreen(1, 2));
  assert.deepEqual(first.slice(0, 2), [
    heading('Capítulo Nº1 : Editorial'),
    paragraph('página 1 de 7'),
  ]);
  assert.match(first.at(-1).text, /Desalambrar Nº3,$/);
  assert.deepEqual(second[1], paragraph('página 2 de 7'));
  assert.match(second[2].text, /^y "Nunca más", que se publicó en El Libertario Nº34\./);
});

test('a word divided across the page end is read whole where it starts', async () => {
  const { tarbelo } = await startRun();
  // Page 3 of the editorial ends on "condi-", page 4 goes on with "ciones, ni censor".
  assert.match(tarbelo.readingOf(pageScreen(1, 3)).at(-1).text, /ponga condiciones,$/);
  assert.match(tarbelo.readingOf(pageScreen(1, 4))[2].text, /^ni censor que pueda/);
});

test('the acknowledgements read as their heading and lines', async () => {
  const { tarbelo, type } = await startRun();
  type(scan.A, 0x61);
  type(scan.F10);
  const { reading, cells } = tarbelo.frame;
  const rows = rowTexts(cells);
  assert.deepEqual(reading[0], heading('Agradecimientos'));
  assert.deepEqual(
    reading.slice(1),
    rows.slice(9, 18).map((row) => paragraph(row.slice(22, 59).trim())),
  );
  assert.equal(reading.length, 10);
});

test("no screen's reading text holds frame glyphs, block letters or a divided word", async () => {
  const { screens } = await walk();
  assert.equal(screens.length, 25);
  for (const { screen, reading } of screens) {
    assert.ok(reading.length > 0, `screen ${screen} has words`);
    for (const { kind, text } of reading) {
      assert.ok(['heading', 'paragraph', 'item'].includes(kind), `screen ${screen}: ${kind}`);
      assert.doesNotMatch(text, /[▓║═╔╗╚╝╠╣╦╩\n]/, `screen ${screen}`);
      assert.doesNotMatch(text, /\p{L}-(\s|$)/u, `screen ${screen}: a divided word`);
      assert.equal(text, text.trim(), `screen ${screen}: no blanks at the ends`);
    }
  }
});

test('every page reads as its rows on the screen, joined', async () => {
  const { tarbelo, screens } = await walk();
  const pages = screens.filter(({ screen }) => screen > kMenu && screen < kThanks);
  assert.equal(pages.length, 22);
  pages.forEach(({ screen, rows, reading }, n) => {
    const body = bodyRows(rows);
    const before =
      n > 0 && pages[n - 1].reading[0].text === reading[0].text
        ? bodyRows(pages[n - 1].rows).at(-1)
        : '';
    const after =
      n + 1 < pages.length && pages[n + 1].reading[0].text === reading[0].text
        ? bodyRows(pages[n + 1].rows)[0]
        : '';
    // The first row starts after the piece of a word the page before gave whole.
    if (dividesWord(before)) body[0] = body[0].slice(firstWord(body[0]).length).trim();
    if (dividesWord(body.at(-1))) body.push(firstWord(after));
    let joined = '';
    body.forEach((row, i) => {
      if (i > 0 && dividesWord(body[i - 1])) joined = joined.slice(0, -1) + row;
      else joined += (joined && row ? ' ' : '') + row;
    });
    assert.equal(reading[0].text, rows[6].slice(8, 65).trim(), `screen ${screen}: heading`);
    assert.equal(reading[0].kind, 'heading');
    assert.match(reading[1].text, /^página \d+ de \d+$/);
    assert.equal(
      reading
        .slice(2)
        .map(({ text }) => text)
        .join(' '),
      joined,
      `screen ${screen}`,
    );
    assert.deepEqual(tarbelo.readingOf(screen), reading, `readingOf(${screen})`);
  });
});

test('readingOf gives nothing for a place outside the issue', async () => {
  const { tarbelo } = await startRun();
  for (const place of [-1, 25, 1.5, '3', undefined]) assert.deepEqual(tarbelo.readingOf(place), []);
});
