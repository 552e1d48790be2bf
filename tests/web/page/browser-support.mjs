// SPDX-License-Identifier: GPL-3.0-or-later
// Opens the one-file page in Debian's Chromium, or in its firefox-esr when TARBELO_BROWSER is
// "firefox" (driven over WebDriver BiDi), headless, through puppeteer-core, and reads what it
// shows. The page is out/web/tarbelo.html unless TARBELO_PAGE names another file; CHROMIUM or
// FIREFOX names another browser binary.

import { join, dirname, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { before, after } from 'node:test';
import puppeteer from 'puppeteer-core';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
export const pagePath = resolve(process.env.TARBELO_PAGE ?? join(root, 'out/web/tarbelo.html'));
export const pageUrl = pathToFileURL(pagePath).href;

// Chromium without the calls home it makes on its own, so that every request seen is the page's.
const kArgs = [
  '--no-sandbox',
  '--disable-gpu',
  '--no-first-run',
  '--no-default-browser-check',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-default-apps',
  '--disable-sync',
  '--disable-extensions',
  '--disable-domain-reliability',
  '--disable-breakpad',
  '--metrics-recording-only',
  '--disable-features=Translate,MediaRouter',
];

export const browserName = process.env.TARBELO_BROWSER ?? 'chromium';
if (!['chromium', 'firefox'].includes(browserName)) {
  throw new Error(`TARBELO_BROWSER is "${browserName}": chromium or firefox`);
}

// Firefox without the calls home it makes on its own, as Chromium above.
const kFirefoxPrefs = {
  'app.update.enabled': false,
  'browser.shell.checkDefaultBrowser': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'extensions.update.enabled': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'toolkit.telemetry.enabled': false,
};

export function launch() {
  if (browserName === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox',
      executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr',
      headless: true,
      extraPrefsFirefox: kFirefoxPrefs,
    });
  }
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: kArgs,
  });
}

// The browser of one test file: launched before its first test, closed after its last. Tests
// open their tabs with newPage, as on the browser itself.
export function browserForFile() {
  let launched = null;
  before(async () => {
    launched = await launch();
  });
  after(async () => {
    await launched?.close();
  });
  return { newPage: () => launched.newPage() };
}

// For a test's `skip` option: why a test that needs a protocol only Chromium speaks cannot run
// in this browser, or false where it can.
export function chromiumOnly(need) {
  return browserName === 'chromium' ? false : `needs ${need}, which only Chromium offers`;
}

// Counts the timers and animation frames the page asks for, from before its first script.
function countScheduling() {
  window.scheduled = { timeouts: 0, intervals: 0, frames: 0 };
  const wrap = (name, field) => {
    const original = window[name];
    window[name] = function (...args) {
      window.scheduled[field] += 1;
      return original.apply(this, args);
    };
  };
  wrap('setTimeout', 'timeouts');
  wrap('setInterval', 'intervals');
  wrap('requestAnimationFrame', 'frames');
  window.printCalls = 0;
  window.print = () => {
    window.printCalls += 1;
  };
}

// puppeteer's WebDriver BiDi keyboard knows the space bar by its character only.
function nameSpaceForBidi(keyboard) {
  for (const method of ['press', 'down', 'up']) {
    const raw = keyboard[method].bind(keyboard);
    keyboard[method] = (key, ...rest) => raw(key === 'Space' ? ' ' : key, ...rest);
  }
}

// What every tab opened by openPage reported, for a last look over all of them.
export const everySeen = [];

// A new tab on the page, with everything it reports and requests noted in `seen`. `view`
// ('picture' or 'reading') is the reader's choice of view, as if made earlier in the visit.
export async function openPage(
  browser,
  { viewport = { width: 800, height: 600 }, view = null } = {},
) {
  const page = await browser.newPage();
  const seen = { errors: [], requests: [] };
  everySeen.push(seen);
  page.on('console', (message) => {
    if (message.type() === 'error') seen.errors.push(message.text());
  });
  page.on('pageerror', (error) => seen.errors.push(String(error)));
  page.on('request', (request) => seen.requests.push(request.url()));
  await page.setViewport(viewport);
  if (browserName === 'firefox') nameSpaceForBidi(page.keyboard);
  await page.evaluateOnNewDocument(countScheduling);
  await page.goto(pageUrl, { waitUntil: 'load' });
  if (view) {
    // Storage belongs to the page's own origin: set there, then the page opened again.
    await page.evaluate((choice) => sessionStorage.setItem('tarbelo-view', choice), view);
    await page.reload({ waitUntil: 'load' });
  }
  await waitForScreen(page, 0);
  return { page, seen };
}

// Waits until the page has painted screen `screen` (0 the title, 1 the menu, 2-23 the pages,
// 24 the acknowledgements) and no paint is pending.
export async function waitForScreen(page, screen, timeout = 10000) {
  await page.waitForFunction(
    (n) =>
      document.body.dataset.screen === String(n) &&
      window.tarbeloRun &&
      window.tarbeloRun.frame.screen === n,
    { timeout },
    screen,
  );
  await settle(page);
}

// Two animation frames: whatever the last key changed is painted by then.
export function settle(page) {
  return page.evaluate(
    () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))),
  );
}

// What the page shows: the screen's place and label, the cells as text, and the text layer.
export function shown(page) {
  return page.evaluate(() => ({
    screen: window.tarbeloRun.frame.screen,
    label: window.tarbeloRun.frame.label,
    where: document.getElementById('where').textContent,
    cells: Array.from(window.tarbeloRun.frame.cells),
    layer: [...document.querySelectorAll('#text > div')].map((row) => row.textContent),
    buttons: [...document.querySelectorAll('#keys button:not([hidden])')].map((b) => b.textContent),
    status: document.getElementById('status').textContent,
  }));
}

// A key pressed and let go, as a reader types it.
export async function press(page, key, screenAfter) {
  await page.keyboard.press(key);
  if (screenAfter !== undefined) await waitForScreen(page, screenAfter);
}

export { kMenu, kThanks, pageScreen } from '../harness.mjs';
