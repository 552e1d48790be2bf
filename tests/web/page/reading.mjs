// SPDX-License-Identifier: GPL-3.0-or-later
// The reading layer, the reading view and printing: what assistive technology reads (the words,
// never the frames or a divided word), the reading view of a phone held upright, and the print
// of the reading text.
//   node --test tests/web/page/reading.mjs

import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  openPage,
  waitForScreen,
  settle,
  press,
  pageScreen,
  kMenu,
  kThanks,
  chromiumOnly,
  browserForFile,
} from './browser-support.mjs';

const browser = browserForFile();

const kFrameGlyphs = /[▓▒░║═╔╗╚╝╠╣╦╩╬│─┌┐└┘]/;
// A word divided at a line end: letters, a hyphen, then a space or the end.
const kDividedWord = /\p{L}-(\s|$)/u;
const kPhone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

async function toMenu(options) {
  const opened = await openPage(browser, options);
  await press(opened.page, 'Space', kMenu);
  await new Promise((done) => setTimeout(done, 50));
  return opened;
}

// What assistive technology is given: every node of the accessibility tree with a name, as
// "role: name", and the names alone joined.
async function heard(page) {
  const tree = await page.accessibility.snapshot();
  const nodes = [];
  const walk = (node) => {
    if (node.name) nodes.push({ role: node.role, name: node.name, level: node.level });
    for (const child of node.children ?? []) walk(child);
  };
  walk(tree);
  return { nodes, text: nodes.map((n) => n.name).join('\n') };
}

const headings = (nodes) =>
  nodes.filter((n) => n.role === 'heading').map((n) => `${n.level} ${n.name}`);

test(
  'assistive technology hears the words of each screen, no frames and no divided word',
  { skip: chromiumOnly('the accessibility tree') },
  async () => {
    const { page } = await openPage(browser);
    const cases = [
      // the screen, the keys that lead there, the headings heard, words heard
      [0, [], ['1 Tarbelo Orbenatila'], ['Nº 1', 'Revista Electrónica Anarquista']],
      [
        kMenu,
        [['Space', kMenu]],
        ['1 Menú principal'],
        ['Editorial', 'Derechos y humanos', 'Encuentro Anarquista en México', 'Nunca más'],
      ],
      // The first page's last paragraph runs on to the next page, and divides "cir-culen".
      [
        pageScreen(1, 1),
        [['F1', pageScreen(1, 1)]],
        ['1 Capítulo Nº1 : Editorial'],
        ['página 1 de 7', 'circulen'],
      ],
      [
        pageScreen(1, 2),
        [['F1', pageScreen(1, 2)]],
        ['1 Capítulo Nº1 : Editorial'],
        ['página 2 de 7'],
      ],
      [
        kThanks,
        [
          ['F3', kMenu],
          ['F10', kThanks],
        ],
        ['1 Agradecimientos'],
        [],
      ],
    ];
    for (const [screen, keys, wantHeadings, words] of cases) {
      for (const [key, after] of keys) {
        await press(page, key, after);
        if (after === kMenu) await new Promise((done) => setTimeout(done, 50));
      }
      const { nodes, text } = await heard(page);
      const label = `screen ${screen}`;
      assert.deepEqual(headings(nodes), wantHeadings, label);
      for (const word of words) assert.ok(text.includes(word), `${label}: "${word}" heard`);
      assert.doesNotMatch(text, kFrameGlyphs, `${label}: no frame glyph heard`);
      assert.doesNotMatch(text, kDividedWord, `${label}: no divided word heard`);
      assert.ok(!text.includes('F1-Seguir'), `${label}: the hint row is not heard`);
      // The live region says where the reader is.
      const where = await page.evaluate(() => [
        document.getElementById('where').textContent,
        window.tarbeloRun.frame.label,
      ]);
      assert.equal(where[0], where[1], label);
      if (screen === kMenu) {
        // A list has no name of its own: it is looked for in the whole tree of the reading layer.
        const layer = await page.accessibility.snapshot({
          root: await page.$('#reading'),
          interestingOnly: false,
        });
        const list = layer.children.find((node) => node.role === 'list');
        assert.equal(
          list?.children.filter((node) => node.role === 'listitem').length,
          5,
          'the options, a list',
        );
      }
    }
    await page.close();
  },
);

test('the rows stay over the picture for selection and find, hidden from assistive technology', async () => {
  const { page } = await toMenu();
  await press(page, 'F1', pageScreen(1, 1));
  const rows = await page.evaluate(() => {
    const layer = document.getElementById('text');
    return {
      hidden: layer.getAttribute('aria-hidden'),
      count: layer.children.length,
      hint: layer.textContent.includes('F1-Seguir'),
    };
  });
  assert.deepEqual(rows, { hidden: 'true', count: 25, hint: true });
  await page.close();
});

test('a phone held upright reads the words at a legible size, with the keys, the switch and the pause', async () => {
  const { page } = await openPage(browser, { viewport: kPhone });
  const view = () =>
    page.evaluate(() => {
      const reading = document.getElementById('reading');
      const style = getComputedStyle(reading);
      return {
        view: document.body.dataset.view,
        fontSize: parseFloat(style.fontSize),
        color: style.color,
        width: reading.getBoundingClientRect().width,
        pressed: document.getElementById('view').getAttribute('aria-pressed'),
        text: reading.innerText,
        buttons: [...document.querySelectorAll('#keys button:not([hidden])')].map(
          (b) => b.textContent,
        ),
      };
    });
  const first = await view();
  assert.equal(first.view, 'reading');
  assert.equal(first.pressed, 'true');
  assert.ok(first.fontSize >= 16, `font ${first.fontSize} px`);
  assert.ok(first.width > 300, `the words take the width: ${first.width} px`);
  assert.equal(first.color, 'rgb(255, 85, 85)');
  assert.match(first.text, /Tarbelo Orbenatila/);
  await page.tap('#keys button:not([hidden])');
  await waitForScreen(page, kMenu);
  await new Promise((done) => setTimeout(done, 50));
  await page.tap('#keys button:not([hidden])');
  await waitForScreen(page, pageScreen(1, 1));
  assert.deepEqual((await view()).buttons, ['F1 Seguir', 'F2 Menú principal', 'Esc Siguiente']);
  await press(page, 'F1', pageScreen(1, 2));
  assert.match((await view()).text, /página 2 de 7/);
  // The pause holds here too, and says so.
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyS');
  await page.keyboard.up('Control');
  await press(page, 'F1');
  await settle(page);
  assert.match(await page.$eval('#status', (s) => s.textContent), /En pausa/);
  assert.match((await view()).text, /página 2 de 7/);
  await press(page, 'KeyA', pageScreen(1, 3));
  // The switch: the picture, kept for the visit, and back.
  await page.tap('#view');
  assert.deepEqual([(await view()).view, (await view()).pressed], ['picture', 'false']);
  await page.reload();
  await waitForScreen(page, 0);
  assert.equal((await view()).view, 'picture', 'the choice holds for the visit');
  await page.tap('#view');
  assert.equal((await view()).view, 'reading');
  await page.close();
});

test('turned sideways the phone shows the picture, unless the reader chose the reading view', async () => {
  const sideways = { ...kPhone, width: 844, height: 390 };
  for (const [chosen, upright, turned] of [
    [null, 'reading', 'picture'],
    ['reading', 'reading', 'reading'],
    ['picture', 'picture', 'picture'],
  ]) {
    const { page } = await openPage(browser, { viewport: kPhone, view: chosen });
    const seen = [await page.evaluate(() => document.body.dataset.view)];
    await page.setViewport(sideways);
    await settle(page);
    seen.push(await page.evaluate(() => document.body.dataset.view));
    await page.setViewport(kPhone);
    await settle(page);
    seen.push(await page.evaluate(() => document.body.dataset.view));
    assert.deepEqual(seen, [upright, turned, upright], `${chosen ?? 'no'} choice`);
    await page.close();
  }
});

test(
  'printing prints the reading text, never the picture or rows of box characters',
  { skip: chromiumOnly('print media emulation') },
  async () => {
    const { page } = await toMenu();
    await page.emulateMediaType('print');
    // The browser's print: the words of the screen shown.
    await press(page, 'F1', pageScreen(1, 1));
    const printed = await page.evaluate(() => ({
      text: document.body.innerText,
      picture: getComputedStyle(document.getElementById('picture')).display,
      rows: getComputedStyle(document.getElementById('text')).display,
    }));
    assert.equal(printed.picture, 'none');
    assert.equal(printed.rows, 'none');
    assert.match(printed.text, /Capítulo Nº1 : Editorial/);
    assert.match(printed.text, /circulen/);
    assert.doesNotMatch(printed.text, kFrameGlyphs);
    assert.doesNotMatch(printed.text, /F1 Seguir|Vista de lectura/, 'no buttons');
    // The printer echo's print: the reading text of each page it wrote, as the dialog opens.
    await page.evaluate(() => {
      window.printed = [];
      window.print = () => window.printed.push(document.body.innerText);
    });
    const ctrlP = async () => {
      await page.keyboard.down('Control');
      await page.keyboard.press('KeyP');
      await page.keyboard.up('Control');
    };
    await ctrlP();
    await press(page, 'F1', pageScreen(1, 2));
    await press(page, 'F1', pageScreen(1, 3));
    await ctrlP();
    const echoed = await page.evaluate(() => window.printed);
    assert.equal(echoed.length, 1);
    assert.match(echoed[0], /página 2 de 7[^]*página 3 de 7/);
    assert.doesNotMatch(echoed[0], /página 1 de 7/);
    assert.doesNotMatch(echoed[0], kFrameGlyphs);
    assert.doesNotMatch(echoed[0], kDividedWord);
    await page.close();
  },
);
