// SPDX-License-Identifier: GPL-3.0-or-later
// Lighthouse's four category scores and the cumulative layout shift of the page served from
// 127.0.0.1, with its desktop and its mobile preset, in the browser the caller launched (Debian's
// Chromium, through puppeteer-core). Also the audits that did not pass, for the reader to judge:
// a server without compression leaves "uses-text-compression" to the server, not the page.

import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';

const kCategories = ['performance', 'accessibility', 'best-practices', 'seo'];
export const kPresets = { desktop: desktopConfig, mobile: undefined };

// One preset's figures: { scores: {category: 0-100}, cls, failing: ["audit-id (score)"] }, the
// failing audits with those that count for nothing in the score (savings a server could make).
export async function runLighthouse(browser, url, preset) {
  const page = await browser.newPage();
  try {
    const result = await lighthouse(
      url,
      { logLevel: 'error', output: 'json', onlyCategories: kCategories },
      kPresets[preset],
      page,
    );
    const { categories, audits } = result.lhr;
    const scores = Object.fromEntries(
      kCategories.map((name) => [name, Math.round((categories[name]?.score ?? 0) * 100)]),
    );
    const cls = audits['cumulative-layout-shift']?.numericValue ?? null;
    const failing = kCategories.flatMap((name) =>
      categories[name].auditRefs
        .filter(
          (ref) => ref.weight > 0 && audits[ref.id].score !== null && audits[ref.id].score < 1,
        )
        .map((ref) => `${ref.id} (${audits[ref.id].score})`),
    );
    return { scores, cls, failing };
  } finally {
    await page.close().catch(() => {});
  }
}
