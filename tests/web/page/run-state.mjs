// SPDX-License-Identifier: GPL-3.0-or-later
// The page says what the run says, however it got there: the end however the acknowledgements
// end, the pause for as long as the run stays paused, the printer echo as the run has it, and
// the key buttons with the meanings the run gives.
//   node --test tests/web/page/run-state.mjs

import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  openPage,
  waitForScreen,
  settle,
  shown,
  press,
  pageScreen,
  kMenu,
  kThanks,
  browserName,
  browserForFile,
} from './browser-support.mjs';

const browser = browserForFile();

async function toMenu() {
  const opened = await openPage(browser);
  await press(opened.page, 'Space', kMenu);
  await new Promise((done) => setTimeout(done, 50));
  return opened;
}

async function withCtrl(page, key, presses = 1) {
  await page.keyboard.down('Control');
  // A second press without a release is the key's auto-repeat.
  for (let n = 0; n < presses; ++n) await page.keyboard.down(key);
  await page.keyboard.up(key);
  await page.keyboard.up('Control');
  await settle(page);
}

// The end as the page shows it: the status line's words, its buttons, and the key buttons.
const endShown = (page) =>
  page.evaluate(() => {
    const status = document.getElementById('status');
    return {
      words: status.firstChild?.textContent ?? '',
      live: status.getAttribute('aria-live'),
      statusButtons: [...status.querySelectorAll('button')].map((b) => b.textContent),
      keyButtons: [...document.querySelectorAll('#keys button:not([hidden])')].map(
        (b) => b.textContent,
      ),
    };
  });
const kEnd = {
  words: 'Fin de la revista. Pulsa Intro para leerla otra vez.',
  live: 'polite',
  statusButtons: ['Leer otra vez'],
  keyButtons: [],
};

test('the acknowledgements ended by a key end as the time-out ends them, and read again', async () => {
  for (const key of ['Escape', 'KeyA', 'Shift', 'Enter']) {
    const { page } = await toMenu();
    await press(page, 'F10', kThanks);
    await press(page, key);
    await page.waitForFunction(() => window.tarbeloRun.ended, { timeout: 3000 });
    await settle(page);
    assert.deepEqual(await endShown(page), kEnd, `ended by ${key}`);
    // The offer holds: its button reads again.
    await page.click('#status button');
    await waitForScreen(page, 0);
    assert.equal((await shown(page)).status, '', `${key}: a new run says nothing yet`);
    await page.close();
  }
});

test('the pause notice stays while the run stays paused, and goes when it goes on', async () => {
  const { page } = await toMenu();
  await press(page, 'F1', pageScreen(1, 1));
  await press(page, 'F1', pageScreen(1, 2));
  await withCtrl(page, 'KeyS');
  assert.match((await shown(page)).status, /^En pausa: pulsa una tecla para seguir\.$/);
  // Keys the pause takes without ending it.
  // WebDriver BiDi's keyboard has no Caps Lock.
  const held = ['F1', 'F2', 'Insert', ...(browserName === 'chromium' ? ['CapsLock'] : [])];
  for (const key of held) {
    await press(page, key);
    await settle(page);
    const now = await shown(page);
    assert.equal(now.screen, pageScreen(1, 2), `${key}: still paused`);
    assert.match(now.status, /En pausa/, `${key}: the notice stays`);
  }
  await press(page, 'KeyA');
  await settle(page);
  const goneOn = await shown(page);
  assert.notEqual(goneOn.screen, pageScreen(1, 2), 'the pause ended, the keys it held lead on');
  assert.equal(goneOn.status, '');
  await page.close();
});

test('the printer echo is said to be on exactly when the run has it on, auto-repeat included', async () => {
  // Presses of Ctrl+P (the first and its repeats while held), and whether the echo is on after.
  const cases = [
    [1, true],
    [2, false],
    [3, true],
  ];
  for (const [presses, on] of cases) {
    const { page } = await toMenu();
    await withCtrl(page, 'KeyP', presses);
    const label = `${presses} presses`;
    assert.equal(/Eco de impresora activado/.test((await shown(page)).status), on, label);
    await press(page, 'F1', pageScreen(1, 1));
    assert.equal(await page.evaluate(() => window.printCalls), 0, `${label}: nothing printed yet`);
    await withCtrl(page, 'KeyP');
    assert.equal(
      await page.evaluate(() => window.printCalls),
      on ? 1 : 0,
      `${label}: printed when turned off`,
    );
    assert.equal(/Eco de impresora activado/.test((await shown(page)).status), !on, label);
    await page.close();
  }
});

test('the key buttons are the keys the run offers, with its meanings, on every screen', async () => {
  const { page } = await openPage(browser);
  const buttonsAndOffers = () =>
    page.evaluate(() => ({
      buttons: [...document.querySelectorAll('#keys button:not([hidden])')].map(
        (b) => b.textContent,
      ),
      offers: window.tarbeloRun.frame.offers.map(
        ({ key, meaning }) => `${key === 'Escape' ? 'Esc' : key} ${meaning}`,
      ),
    }));
  assert.deepEqual(await buttonsAndOffers(), { buttons: ['Seguir'], offers: [] }, 'the title');
  await press(page, 'Space', kMenu);
  await new Promise((done) => setTimeout(done, 50));
  for (let screen = kMenu; screen <= kThanks; ++screen) {
    if (screen > kMenu) await press(page, 'Escape', screen);
    const { buttons, offers } = await buttonsAndOffers();
    assert.ok(offers.length > 0, `screen ${screen} offers keys`);
    assert.deepEqual(buttons, offers, `screen ${screen}`);
  }
  await press(page, 'Escape');
  await page.waitForFunction(() => window.tarbeloRun.ended);
  await settle(page);
  assert.deepEqual(await buttonsAndOffers(), { buttons: [], offers: [] }, 'the end');
  await page.close();
});
