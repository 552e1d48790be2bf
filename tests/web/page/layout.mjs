// SPDX-License-Identifier: GPL-3.0-or-later
// The page's layout: the picture stands still whatever buttons a screen offers, and in small or
// zoomed windows nothing is cut off or pushed out of the window.
//   node --test tests/web/page/layout.mjs

import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  openPage,
  settle,
  press,
  pageScreen,
  kMenu,
  kThanks,
  browserForFile,
} from './browser-support.mjs';

const browser = browserForFile();

const kWindows = [
  { width: 1280, height: 800, deviceScaleFactor: 1 },
  { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  // 1280x800 zoomed to 200 %, and a very small window.
  { width: 640, height: 400, deviceScaleFactor: 2 },
  { width: 320, height: 240, deviceScaleFactor: 1 },
];

// The walk through screens with different buttons: the title, the menu, a page, the end.
const kWalk = [
  [null, 0],
  ['Space', kMenu],
  ['F1', pageScreen(1, 1)],
  ['F10', kThanks],
  ['Escape', null],
];

// Where the picture and the buttons stand, and whether anything lies outside the window or
// outside the buttons' box without that box scrolling.
const layout = (page) =>
  page.evaluate(() => {
    const rect = (element) => {
      const { x, y, width, height } = element.getBoundingClientRect();
      return { x, y, width, height };
    };
    const { clientWidth, clientHeight, scrollWidth, scrollHeight } = document.documentElement;
    const controls = document.getElementById('controls');
    const box = controls.getBoundingClientRect();
    const cut = [...controls.querySelectorAll('button, p')]
      .filter((element) => {
        const r = element.getBoundingClientRect();
        if (r.width === 0) return false; // not shown
        const beyondSides = r.left < box.left - 1 || r.right > box.right + 1;
        const beyondEnds = r.top < box.top - 1 || r.bottom > box.bottom + 1;
        return beyondSides || (beyondEnds && controls.scrollHeight <= controls.clientHeight);
      })
      .map((element) => element.textContent);
    return {
      picture: rect(document.getElementById('picture')),
      controls: rect(controls),
      cut,
      windowOverflow: scrollWidth > clientWidth || scrollHeight > clientHeight,
      inWindow:
        box.right <= clientWidth && box.bottom <= clientHeight && box.left >= 0 && box.top >= 0,
    };
  });

test('the picture stands still on the title, the menu, a page and the end, in any window', async () => {
  for (const viewport of kWindows) {
    const label = `${viewport.width}x${viewport.height}`;
    const { page } = await openPage(browser, { viewport, view: 'picture' });
    let first = null;
    for (const [key, screen] of kWalk) {
      if (key) await press(page, key, screen ?? undefined);
      if (screen === kMenu) await new Promise((done) => setTimeout(done, 50));
      if (screen === null) await page.waitForFunction(() => window.tarbeloRun.ended);
      await settle(page);
      const now = await layout(page);
      const where = `${label}, screen ${screen ?? 'end'}`;
      first ??= now;
      assert.deepEqual(now.picture, first.picture, `${where}: the picture`);
      assert.deepEqual(now.controls, first.controls, `${where}: the buttons' box`);
      assert.ok(now.picture.width > 0, where);
      assert.deepEqual(now.cut, [], `${where}: cut off`);
      assert.ok(!now.windowOverflow && now.inWindow, `${where}: all in the window`);
    }
    await page.close();
  }
});

test('in the reading view nothing is cut off either, and the words wrap to the width', async () => {
  for (const viewport of kWindows) {
    const { page } = await openPage(browser, { viewport, view: 'reading' });
    await press(page, 'Space', kMenu);
    await new Promise((done) => setTimeout(done, 50));
    await press(page, 'F1', pageScreen(1, 1));
    const now = await layout(page);
    const label = `${viewport.width}x${viewport.height}`;
    assert.deepEqual(now.cut, [], label);
    assert.ok(!now.windowOverflow && now.inWindow, `${label}: all in the window`);
    const reading = await page.$eval('#screen', (box) => ({
      scrollWidth: box.scrollWidth,
      clientWidth: box.clientWidth,
    }));
    assert.ok(reading.scrollWidth <= reading.clientWidth, `${label}: no line wider than the view`);
    await page.close();
  }
});
