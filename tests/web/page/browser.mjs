// SPDX-License-Identifier: GPL-3.0-or-later
// The one-file page in a real browser: reading by keyboard and by touch, the pause, the end and
// the offer to read again, the text layer, and what the page must never do (errors, requests,
// timers while it waits).
//   node --test tests/web/page/browser.mjs

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { kCp437Glyphs } from '../../../web/cp437.js';
import { decodeBase64, paintCells, kWidth, kHeight, kCellWidth } from '../../../web/screen.js';
import {
  openPage,
  waitForScreen,
  settle,
  shown,
  press,
  pageScreen,
  pageUrl,
  kMenu,
  kThanks,
  everySeen,
  chromiumOnly,
  browserForFile,
} from './browser-support.mjs';

const browser = browserForFile();

function rowsOfCells(cells) {
  const rows = [];
  for (let row = 0; row < 25; ++row) {
    rows.push(
      cells
        .slice(row * 80, row * 80 + 80)
        .map((cell) => kCp437Glyphs[cell & 0xff])
        .join(''),
    );
  }
  return rows;
}

// Title, then the menu after a full pass of its wait loop (its keys armed).
async function toMenu(options) {
  const opened = await openPage(browser, options);
  await press(opened.page, 'Space', kMenu);
  await new Promise((done) => setTimeout(done, 50));
  return opened;
}

test('the title appears, named by the live region, with its text over the picture', async () => {
  const { page, seen } = await openPage(browser);
  const title = await shown(page);
  assert.equal(title.where, 'Portada');
  assert.match(title.layer.join('\n'), /Revista Electrónica Anarquista/);
  assert.equal(await page.title(), 'Tarbelo Orbenatila Nº 1 · Revista Electrónica Anarquista');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('a key on the title opens the menu', async () => {
  const { page } = await openPage(browser);
  await press(page, 'KeyA', kMenu);
  assert.equal((await shown(page)).where, 'Menú principal');
  await page.close();
});

test('function keys go where the binding table says', async () => {
  const { page } = await toMenu();
  const walk = [
    ['F2', pageScreen(2, 1)],
    ['F1', pageScreen(2, 2)],
    ['F2', pageScreen(2, 1)],
    // Page 2 bound F3 to the menu, and the first page keeps that binding.
    ['F3', kMenu],
    ['F3', pageScreen(3, 1)],
    ['F1', pageScreen(3, 2)],
    ['F3', kMenu],
    ['F4', pageScreen(4, 1)],
  ];
  for (const [key, screen] of walk) {
    await press(page, key, screen);
    assert.equal((await shown(page)).screen, screen, `${key} leads to screen ${screen}`);
  }
  await page.close();
});

test('the text layer holds the cells of every screen it shows, row for row', async () => {
  const { page } = await toMenu();
  for (const screen of [kMenu, pageScreen(1, 1), pageScreen(1, 2)]) {
    if (screen !== kMenu) await press(page, 'F1', screen);
    const now = await shown(page);
    assert.equal(now.layer.length, 25);
    assert.deepEqual(now.layer, rowsOfCells(now.cells), `screen ${screen}`);
  }
  // The browser's find reaches the words, and a selection of them copies as they stand.
  const found = await page.evaluate(() => {
    const hit = window.find('Capítulo');
    return {
      hit,
      selected: String(window.getSelection()),
      inLayer: Boolean(window.getSelection().anchorNode?.parentElement?.closest('#text')),
    };
  });
  assert.deepEqual(found, { hit: true, selected: 'Capítulo', inLayer: true });
  await page.close();
});

test('the Escape walk reaches the acknowledgements, which end after six seconds and stay', async () => {
  const { page, seen } = await toMenu();
  for (let screen = pageScreen(1, 1); screen <= kThanks; ++screen)
    await press(page, 'Escape', screen);
  const box = await shown(page);
  assert.equal(box.where, 'Agradecimientos');
  const shownAt = Date.now();
  await page.waitForFunction(() => window.tarbeloRun.ended, { timeout: 9000 });
  const waited = Date.now() - shownAt;
  assert.ok(waited > 5000 && waited < 8000, `the box stayed ${waited} ms`);
  await settle(page);
  const end = await shown(page);
  assert.deepEqual(end.layer, box.layer, 'the box stays on the screen');
  assert.match(end.status, /leerla otra vez/);
  await press(page, 'Enter', 0);
  assert.equal((await shown(page)).where, 'Portada');
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('Ctrl+S pauses until the next key, which does nothing else', async () => {
  const { page } = await toMenu();
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyS');
  await page.keyboard.up('Control');
  await press(page, 'Escape');
  await new Promise((done) => setTimeout(done, 300));
  await settle(page);
  assert.equal((await shown(page)).screen, kMenu, 'the Escape only ended the pause');
  await press(page, 'Escape', pageScreen(1, 1));
  await page.close();
});

test('a tap on a key button acts like its key, and a tap on the title goes on', async () => {
  const { page } = await openPage(browser, {
    viewport: { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
  });
  const tapOn = async (selector) => {
    const box = await (await page.$(selector)).boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  };
  await tapOn('#screen');
  await waitForScreen(page, kMenu);
  await new Promise((done) => setTimeout(done, 50));
  const buttons = (await shown(page)).buttons;
  assert.deepEqual(buttons.slice(0, 2), ['F1 Editorial', 'F2 Derechos y humanos']);
  const f2 = await page.$$('#keys button:not([hidden])');
  const box = await f2[1].boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await waitForScreen(page, pageScreen(2, 1));
  assert.deepEqual((await shown(page)).buttons, [
    'F1 Seguir',
    'F2 Menú principal',
    'Esc Siguiente',
  ]);
  await page.close();
});

test('while a page waits for a key no timer or animation frame runs', async () => {
  const { page } = await toMenu();
  await press(page, 'F1', pageScreen(1, 1));
  const before = await page.evaluate(() => ({ ...window.scheduled }));
  await new Promise((done) => setTimeout(done, 1500));
  const afterWait = await page.evaluate(() => ({ ...window.scheduled }));
  assert.deepEqual(afterWait, before);
  await page.close();
});

// The picture as the browser shows it: a screenshot of `box`, decoded by the browser itself.
async function screenshotPixels(page, box) {
  const png = await page.screenshot({ clip: box, encoding: 'base64' });
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return {
      width: image.width,
      words: Array.from(
        new Uint32Array(context.getImageData(0, 0, image.width, image.height).data.buffer),
      ),
    };
  }, png);
}

// The page's canvas against the dots `want` (kWidth x kHeight pixel words, little-endian RGBA),
// compared in the page: its size, and the cells (row,column) where some pixel is not the colour
// of the dot it scales.
function compareCanvas(page, want) {
  const wantBase64 = Buffer.from(want.buffer).toString('base64');
  return page.evaluate(
    (wantBase64, dotsWidth, cellWidth) => {
      const bytes = Uint8Array.from(atob(wantBase64), (c) => c.charCodeAt(0));
      const dots = new Uint32Array(bytes.buffer);
      const canvas = document.getElementById('picture');
      const { width, height } = canvas;
      const across = width / dotsWidth,
        down = height / (dots.length / dotsWidth);
      const got = new Uint32Array(
        canvas.getContext('2d').getImageData(0, 0, width, height).data.buffer,
      );
      const wrongCells = new Set();
      for (let y = 0; y < height && wrongCells.size < 10; ++y) {
        for (let x = 0; x < width; ++x) {
          const dot = Math.floor(y / down) * dotsWidth + Math.floor(x / across);
          if (got[y * width + x] !== dots[dot]) {
            wrongCells.add(
              `${Math.floor(dot / dotsWidth / 16) + 1},${Math.floor((dot % dotsWidth) / cellWidth) + 1}`,
            );
          }
        }
      }
      return { width, height, wrongCells: [...wrongCells] };
    },
    wantBase64,
    kWidth,
    kCellWidth,
  );
}

test("the picture is the font drawn from the run's own cells, every dot the same whole block", async () => {
  const font = decodeBase64(
    readFileSync(new URL('../../../web/font/cp437-8x16.b64', import.meta.url), 'utf8'),
  );
  const windows = [
    // window, device pixels per dot across and down
    [{ width: 800, height: 600, deviceScaleFactor: 1 }, 1, 1],
    [{ width: 1280, height: 800, deviceScaleFactor: 2 }, 2, 3],
    [{ width: 1280, height: 1000, deviceScaleFactor: 2 }, 3, 4],
  ];
  for (const [viewport, across, down] of windows) {
    const label = `${viewport.width}x${viewport.height} at ${viewport.deviceScaleFactor}`;
    const { page } = await toMenu({ viewport, view: 'picture' });
    const { cells } = await shown(page);
    const want = new Uint32Array(kWidth * kHeight);
    paintCells(want, font, Uint16Array.from(cells), new Uint16Array(2000).fill(0xffff));
    const got = await compareCanvas(page, want);
    assert.deepEqual([got.width, got.height], [kWidth * across, kHeight * down], label);
    assert.deepEqual(got.wrongCells, [], `${label}: cells (row,column) that differ`);
    await page.close();
  }
});

test('scaled by a fraction the strokes stay even: every shade cell of the title as heavy as the next', async () => {
  const windows = [
    { width: 1280, height: 800, deviceScaleFactor: 1 },
    { width: 1000, height: 700, deviceScaleFactor: 1.25 },
    { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  ];
  for (const viewport of windows) {
    const label = `${viewport.width}x${viewport.height} at ${viewport.deviceScaleFactor}`;
    const { page } = await openPage(browser, { viewport, view: 'picture' });
    const { cells } = await shown(page);
    const box = await (await page.$('#picture')).boundingBox();
    const { width, words } = await screenshotPixels(page, box);
    const height = words.length / width;
    // The banner's shade cells (▓) of one row, each summed along a line of pixels through its
    // middle: nearest-neighbour scaling by a fraction makes some dots one pixel and some two,
    // and the cells' weights part by a third.
    const row = (cells.findIndex((cell) => (cell & 0xff) === 0xb2) / 80) | 0;
    const y = Math.floor(((row + 0.5) / 25) * height);
    const weights = [];
    for (let column = 0; column < 80; ++column) {
      if ((cells[row * 80 + column] & 0xff) !== 0xb2) continue;
      let sum = 0;
      const from = Math.round((column / 80) * width),
        to = Math.round(((column + 1) / 80) * width);
      for (let x = from; x < to; ++x) sum += words[y * width + x] & 0xff;
      weights.push(sum);
    }
    const [lightest, heaviest] = [Math.min(...weights), Math.max(...weights)];
    assert.ok(weights.length > 10 && lightest > 0, `${label}: the shade cells are there`);
    assert.ok(
      heaviest - lightest <= 0.08 * heaviest,
      `${label}: shade cells weigh ${lightest} to ${heaviest}`,
    );
    await page.close();
  }
});

test('a phone held upright shows the reading view, sideways the picture; zooming is never forbidden', async () => {
  const windows = [
    // width, height, phone, the reader's choice, the view shown, whether the hint to turn shows
    [390, 844, true, null, 'reading', false],
    [360, 740, true, null, 'reading', false],
    [844, 390, true, null, 'picture', false],
    [740, 360, true, null, 'picture', false],
    [1280, 800, false, null, 'picture', false],
    [768, 1024, true, null, 'picture', false],
    [390, 844, true, 'picture', 'picture', true],
    [1280, 800, false, 'reading', 'reading', false],
  ];
  for (const [width, height, phone, view, shownView, hinted] of windows) {
    const label = `${width}x${height}${view ? `, ${view} chosen` : ''}`;
    const { page } = await openPage(browser, {
      view,
      viewport: {
        width,
        height,
        deviceScaleFactor: phone ? 3 : 1,
        isMobile: phone,
        hasTouch: phone,
      },
    });
    const seen = await page.evaluate(() => {
      const box = (id) => document.getElementById(id).getBoundingClientRect();
      const hint = box('turn'),
        picture = box('picture');
      return {
        view: document.body.dataset.view,
        pictureSeen: picture.height > 0,
        hint: {
          seen: hint.height > 0,
          text: document.getElementById('turn').textContent,
          inside: hint.top < picture.bottom && hint.bottom > picture.top,
          onScreen: hint.bottom <= document.documentElement.clientHeight,
        },
      };
    });
    assert.equal(seen.view, shownView, label);
    assert.equal(seen.pictureSeen, shownView === 'picture', label);
    assert.equal(seen.hint.seen, hinted, label);
    if (hinted) {
      assert.match(seen.hint.text, /Gira el teléfono/);
      assert.ok(!seen.hint.inside && seen.hint.onScreen, `${label}: below the picture, in view`);
    }
    const viewport = await page.$eval('meta[name=viewport]', (meta) => meta.content);
    assert.doesNotMatch(viewport, /user-scalable\s*=\s*(no|0)|maximum-scale\s*=\s*1(\.0*)?\b/);
    await page.close();
  }
});

test('Ctrl+P collects what is printed and, turned off, prints it as a plain page', async () => {
  const { page } = await toMenu();
  const ctrl = async (key) => {
    await page.keyboard.down('Control');
    await page.keyboard.press(key);
    await page.keyboard.up('Control');
  };
  await ctrl('KeyP');
  assert.match((await shown(page)).status, /impres/);
  await press(page, 'F1', pageScreen(1, 1));
  assert.equal(
    await page.evaluate(() => window.printCalls),
    0,
    'nothing printed while the echo is on',
  );
  assert.match((await shown(page)).status, /impres/, 'the echo is still said to be on');
  await ctrl('KeyP');
  const printed = await page.evaluate(() => ({
    calls: window.printCalls,
    text: document.getElementById('printout').textContent,
  }));
  assert.equal(printed.calls, 1);
  assert.match(printed.text, /Editorial/);
  assert.doesNotMatch(printed.text, /\r/);
  assert.equal((await shown(page)).status, '');
  await page.close();
});

test("Shift alone ends the acknowledgements' wait, as a press", async () => {
  const { page } = await toMenu();
  await press(page, 'F10', kThanks);
  const start = Date.now();
  await page.keyboard.press('Shift');
  await page.waitForFunction(() => window.tarbeloRun.ended, { timeout: 3000 });
  assert.ok(Date.now() - start < 3000);
  await page.close();
});

test('without scripts or WebAssembly the page says what it needs, in Spanish and English', async (t) => {
  const cases = [
    [
      'no WebAssembly',
      (page) =>
        page.evaluateOnNewDocument(() => {
          delete window.WebAssembly;
        }),
    ],
    [
      'no scripts',
      (page) => page.setJavaScriptEnabled(false),
      chromiumOnly('scripts turned off for one tab'),
    ],
  ];
  for (const [label, prepare, skip] of cases) {
    if (skip) {
      t.diagnostic(`${label}: skipped, ${skip}`);
      continue;
    }
    const page = await browser.newPage();
    await prepare(page);
    await page.goto(pageUrl);
    const said = await page.evaluate(() => document.body.innerText);
    assert.match(said, /necesita JavaScript y WebAssembly/, label);
    assert.match(said, /needs JavaScript and WebAssembly/, label);
    await page.close();
  }
});

test('the page keeps from the browser exactly the keys the magazine uses', async () => {
  const { page } = await openPage(browser);
  await page.evaluate(() => {
    window.prevented = [];
    window.addEventListener('keydown', (event) => {
      window.prevented.push(
        `${event.ctrlKey ? 'Ctrl+' : ''}${event.code}:${event.defaultPrevented}`,
      );
    });
  });
  const keys = [
    ['F2'],
    ['F5'],
    ['F12'],
    ['Escape'],
    ['Space'],
    ['Equal', 'Control'],
    ['KeyT', 'Control'],
    ['Backspace'],
    ['KeyS', 'Control'],
    ['KeyP', 'Control'],
    ['KeyP', 'Control'],
    ['F1'],
    ['F3'],
    ['F10'],
    ['Tab'],
  ];
  for (const [key, modifier] of keys) {
    if (modifier) await page.keyboard.down(modifier);
    await page.keyboard.press(key);
    if (modifier) await page.keyboard.up(modifier);
  }
  const pressed = (await page.evaluate(() => window.prevented)).filter(
    (k) => !k.startsWith('Ctrl+Control'),
  );
  assert.deepEqual(pressed, [
    'F2:false',
    'F5:false',
    'F12:false',
    'Escape:false',
    'Space:false',
    'Ctrl+Equal:false',
    'Ctrl+KeyT:false',
    'Backspace:true',
    'Ctrl+KeyS:true',
    'Ctrl+KeyP:true',
    'Ctrl+KeyP:true',
    'F1:true',
    'F3:true',
    'F10:true',
    'Tab:false',
  ]);
  await page.close();
});

// Last, over every tab the tests above opened.
test('no page reported an error or asked for anything beyond its own file', () => {
  assert.ok(everySeen.length > 5);
  assert.deepEqual(
    everySeen.flatMap((seen) => seen.errors),
    [],
  );
  const others = everySeen
    .flatMap((seen) => seen.requests)
    .filter((url) => url !== pageUrl && !url.startsWith('data:'));
  assert.deepEqual(others, []);
});
