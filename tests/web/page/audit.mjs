// SPDX-License-Identifier: GPL-3.0-or-later
// An automatic accessibility audit (axe-core, run inside the page) on the title, the menu, a
// page and the end, in the picture view and in the reading view: no violations.
//   node --test tests/web/page/audit.mjs

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import {
  openPage,
  settle,
  press,
  pageScreen,
  kMenu,
  kThanks,
  browserForFile,
} from './browser-support.mjs';

const axeSource = readFileSync(
  createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
  'utf8',
);

const browser = browserForFile();

// The violations axe finds, each as its rule and the elements it names.
async function violations(page) {
  if (!(await page.evaluate(() => 'axe' in window)))
    await page.addScriptTag({ content: axeSource });
  return page.evaluate(async () => {
    const results = await window.axe.run(document);
    return results.violations.map(
      (v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`,
    );
  });
}

// The walk: the screens to audit and the keys that lead to them, each with the screen it opens
// (null: the end).
const kWalk = [
  ['the title', []],
  ['the menu', [['Space', kMenu]]],
  [
    'a page',
    [
      ['F1', pageScreen(1, 1)],
      ['F1', pageScreen(1, 2)],
    ],
  ],
  [
    'the end',
    [
      ['F3', kMenu],
      ['F10', kThanks],
      ['Escape', null],
    ],
  ],
];

for (const view of ['picture', 'reading']) {
  test(`no accessibility violations in the ${view} view: title, menu, a page, the end`, async () => {
    const { page } = await openPage(browser, { view, viewport: { width: 1280, height: 800 } });
    for (const [where, keys] of kWalk) {
      for (const [key, screen] of keys) {
        await press(page, key, screen ?? undefined);
        // The menu's keys are armed once its wait loop has come round.
        if (screen === kMenu) await new Promise((done) => setTimeout(done, 50));
      }
      if (where === 'the end') await page.waitForFunction(() => window.tarbeloRun.ended);
      await settle(page);
      assert.equal(await page.evaluate(() => document.body.dataset.view), view);
      assert.deepEqual(await violations(page), [], `${where}, ${view} view`);
    }
    await page.close();
  });
}
