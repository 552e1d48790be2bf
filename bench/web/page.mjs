#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of the one-file page, in Debian's Chromium, headless:
//   size      tarbelo.html raw and gzip -9 (target: at most 45 KiB gzip), and the gzip-packed
//             module inside it (target: at most 32 KiB);
//   start     navigation start to the frame that shows the title, median of 20 loads in one
//             tab, taking turns with a static page of the title's 25 rows as text loaded the
//             same way, so that both see the same machine (target: 50 ms); the page's extra
//             time over the static one is the median of the differences of the pairs;
//   flip      keydown to the new page painted, in animation frames, and the work per flip
//             (the run in key() plus the paint) at the median and p95 (target: 1 ms at p95);
//   idle      timers, animation frames and CPU task time while a page waits for a key (target:
//             0), and the module's memory (target: at most 1 MiB);
//   lighthouse  Lighthouse's performance, accessibility, best practices and SEO scores and the
//             cumulative layout shift, desktop and mobile presets, of the page served from
//             127.0.0.1 by a plain static server (targets: 100, performance at least 98, CLS 0),
//             and the audits that did not pass.
//   node bench/web/page.mjs [out/web/tarbelo.html [an-earlier-tarbelo.html]]
// An earlier page, when given, takes its turns in the start figure too: before and after, side
// by side.

import { readFileSync, writeFileSync, mkdtempSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launch } from '../../tests/web/page/browser-support.mjs';
import { kCp437Glyphs } from '../../web/cp437.js';
import { serveFile } from './static-server.mjs';
import { runLighthouse, kPresets } from './lighthouse.mjs';

const pagePath = resolve(process.argv[2] ?? 'out/web/tarbelo.html');
const pageUrl = pathToFileURL(pagePath).href;
const earlierUrl = process.argv[3] ? pathToFileURL(resolve(process.argv[3])).href : null;
const kLoads = 20;
const kFlips = 100;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const p95 = (xs) =>
  [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.ceil(xs.length * 0.95) - 1)];
const ms = (x) => `${x.toFixed(2)} ms`;
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;

// Timing hooks, in place before the page's own script: the time spent in each animation frame
// callback, and the module's memory once it is instantiated.
function hooks() {
  window.bench = { frames: [], timeouts: 0, intervals: 0, rafs: 0, memory: null };
  const rawRaf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => {
    window.bench.rafs += 1;
    return rawRaf((time) => {
      const start = performance.now();
      callback(time);
      window.bench.frames.push({ start, end: performance.now() });
    });
  };
  const rawTimeout = window.setTimeout.bind(window);
  window.setTimeout = (...args) => {
    window.bench.timeouts += 1;
    return rawTimeout(...args);
  };
  const rawInterval = window.setInterval.bind(window);
  window.setInterval = (...args) => {
    window.bench.intervals += 1;
    return rawInterval(...args);
  };
  const rawInstantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = async (...args) => {
    const result = await rawInstantiate(...args);
    const instance = result.instance ?? result;
    window.bench.memory = instance.exports.memory;
    return result;
  };
}

function size() {
  const raw = readFileSync(pagePath);
  const gzip = execFileSync('gzip', ['-9', '-c', pagePath]);
  // The module is the one gzip stream in base64 ("H4sI" is its header) in the page.
  const packed = /"(H4sI[A-Za-z0-9+/=]+)"/.exec(raw.toString('latin1'));
  const module = packed ? Buffer.from(packed[1], 'base64').length : null;
  console.log(
    `size      ${raw.length} B raw (${kib(raw.length)}), ${gzip.length} B gzip -9 (${kib(gzip.length)}); ` +
      `module ${module === null ? 'not found' : `${module} B gzip (${kib(module)})`}`,
  );
}

async function lighthouseScores(browser) {
  const server = await serveFile(pagePath);
  try {
    for (const preset of Object.keys(kPresets)) {
      const { scores, cls, failing } = await runLighthouse(browser, server.url, preset);
      const list = Object.entries(scores)
        .map(([name, score]) => `${name} ${score}`)
        .join(', ');
      console.log(
        `lighthouse ${preset.padEnd(8)} ${list}, CLS ${cls}; not passed: ${failing.join(', ') || 'none'}`,
      );
    }
  } finally {
    await server.close();
  }
}

async function titleRows(browser) {
  const page = await browser.newPage();
  await page.goto(pageUrl);
  await page.waitForFunction(() => window.tarbeloRun && document.body.dataset.painted);
  const cells = await page.evaluate(() => Array.from(window.tarbeloRun.frame.cells));
  await page.close();
  const rows = [];
  for (let row = 0; row < 25; ++row) {
    rows.push(
      cells
        .slice(row * 80, row * 80 + 80)
        .map((c) => kCp437Glyphs[c & 0xff])
        .join(''),
    );
  }
  return rows;
}

// Navigation start to the first-paint mark of one load.
async function load(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => performance.getEntriesByName('tarbelo-first-paint').length);
  return page.evaluate(() => performance.getEntriesByName('tarbelo-first-paint')[0].startTime);
}

async function start(browser) {
  const rows = await titleRows(browser);
  const escape = (t) => t.replace(/&/g, '&amp;').replace(/</g, '&lt;');
  const dir = mkdtempSync(join(tmpdir(), 'tarbelo-bench-'));
  const staticPath = join(dir, 'static.html');
  writeFileSync(
    staticPath,
    `<!DOCTYPE html><html lang="es"><meta charset="utf-8"><title>t</title>
<body style="background:#000;color:#a00"><pre>${rows.map(escape).join('\n')}</pre>
<script>requestAnimationFrame(() => performance.mark('tarbelo-first-paint'));</script>`,
  );
  const urls = [pathToFileURL(staticPath).href, pageUrl, ...(earlierUrl ? [earlierUrl] : [])];
  const times = urls.map(() => []);
  const page = await browser.newPage();
  for (let i = 0; i < kLoads; ++i) {
    for (const [u, url] of urls.entries()) times[u].push(await load(page, url));
  }
  await page.close();
  const figures = (list) =>
    `${ms(median(list))} median of ${kLoads} (min ${ms(Math.min(...list))}, max ${ms(Math.max(...list))})`;
  const over = (list) => ms(median(list.map((t, i) => t - times[0][i])));
  console.log(
    `start     page ${figures(times[1])}, ${over(times[1])} over the static page; ` +
      `static 25-row page ${figures(times[0])}`,
  );
  if (earlierUrl)
    console.log(
      `          earlier page ${figures(times[2])}, ${over(times[2])} over the static page`,
    );
}

async function flipsAndIdle(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.evaluateOnNewDocument(hooks);
  await page.goto(pageUrl);
  await page.waitForFunction(() => window.tarbeloRun && document.body.dataset.painted);
  const toScreen = (n) =>
    page.waitForFunction(
      (s) => document.body.dataset.screen === String(s) && window.bench.frames.length,
      {},
      n,
    );
  await page.keyboard.press('Space');
  await toScreen(1);
  await page.keyboard.press('F1');
  await toScreen(2);
  await page.keyboard.press('F1');
  await toScreen(3);
  // Time key() (the run) beside the paint; keydown to the end of the frame that painted.
  await page.evaluate(() => {
    const run = window.tarbeloRun;
    const rawKey = run.key.bind(run);
    window.bench.keys = [];
    run.key = (event) => {
      const start = performance.now();
      rawKey(event);
      if (event.press) window.bench.keys.push({ start, end: performance.now() });
    };
    window.bench.downs = [];
    document.addEventListener('keydown', (e) => window.bench.downs.push(e.timeStamp), true);
  });
  const flips = [];
  for (let i = 0; i < kFlips; ++i) {
    const [key, screen] = i % 2 === 0 ? ['F2', 2] : ['F1', 3];
    const framesBefore = await page.evaluate(() => window.bench.frames.length);
    await page.keyboard.press(key);
    await toScreen(screen);
    await page.waitForFunction((n) => window.bench.frames.length > n, {}, framesBefore);
    flips.push(
      await page.evaluate((n) => {
        const down = window.bench.downs.at(-1);
        const run = window.bench.keys.at(-1);
        const frames = window.bench.frames.slice(n);
        const painted = frames[0];
        return {
          toPaint: painted.end - down,
          run: run.end - run.start,
          draw: painted.end - painted.start,
          framesUsed: frames.length,
        };
      }, framesBefore),
    );
  }
  const work = flips.map((f) => f.run + f.draw);
  console.log(
    `flip      keydown to painted ${ms(median(flips.map((f) => f.toPaint)))} median, ` +
      `${ms(p95(flips.map((f) => f.toPaint)))} p95 (one frame is ~16.7 ms); ` +
      `work per flip ${ms(median(work))} median, ${ms(p95(work))} p95 ` +
      `(run ${ms(p95(flips.map((f) => f.run)))}, paint ${ms(p95(flips.map((f) => f.draw)))} p95), ${kFlips} flips`,
  );

  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const metric = async () =>
    Object.fromEntries(
      (await session.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]),
    );
  const counts = () =>
    page.evaluate(() => ({
      timeouts: window.bench.timeouts,
      intervals: window.bench.intervals,
      rafs: window.bench.rafs,
    }));
  const before = await metric();
  const countsBefore = await counts();
  await new Promise((done) => setTimeout(done, 3000));
  const after = await metric();
  const countsAfter = await counts();
  const memory = await page.evaluate(() => window.bench.memory?.buffer.byteLength ?? null);
  const heap = await page.evaluate(() => performance.memory?.usedJSHeapSize ?? null);
  console.log(
    `idle      over 3 s waiting for a key: ${countsAfter.timeouts - countsBefore.timeouts} timeouts, ` +
      `${countsAfter.intervals - countsBefore.intervals} intervals, ${countsAfter.rafs - countsBefore.rafs} animation frames, ` +
      `${ms((after.TaskDuration - before.TaskDuration) * 1000)} task time, ` +
      `${ms((after.ScriptDuration - before.ScriptDuration) * 1000)} script time`,
  );
  console.log(
    `memory    WebAssembly memory ${memory === null ? 'unknown' : kib(memory)}; JS heap ${heap === null ? 'unknown' : kib(heap)}`,
  );
  await page.close();
}

size();
const browser = await launch();
try {
  await start(browser);
  await flipsAndIdle(browser);
  await lighthouseScores(browser);
} finally {
  await browser.close();
}
