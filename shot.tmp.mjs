import puppeteer from 'puppeteer-core';
const [,, file, out, w, h, keys] = process.argv;
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--no-first-run'] });
const page = await browser.newPage();
await page.setViewport({ width: +w, height: +h, deviceScaleFactor: 1, isMobile: +w < 500, hasTouch: +w < 500 });
await page.goto('file://' + file);
await page.waitForFunction(() => document.body.dataset.painted);
for (const k of (keys || '').split(',').filter(Boolean)) { await page.keyboard.press(k); await new Promise(r => setTimeout(r, 150)); }
await new Promise(r => setTimeout(r, 300));
await page.screenshot({ path: out });
const snap = await page.accessibility.snapshot();
const flat = []; (function walk(n, d) { if (n.name || n.role) flat.push('  '.repeat(d) + n.role + ': ' + (n.name || '')); for (const c of n.children || []) walk(c, d + 1); })(snap, 0);
console.log(flat.join('\n').slice(0, 3000));
await browser.close();
