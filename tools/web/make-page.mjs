#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the magazine as one self-contained HTML file: the page template with its style, and one
// script that esbuild bundles and minifies from web/page.js, following its imports. The font and
// the WebAssembly module (gzip-packed, in base64) go in as the constants kFontBase64 and
// kWasmBase64 that the page's modules read, so that the file opens from disk and makes no
// request of its own.
//
//   node tools/web/make-page.mjs --wasm out/web/tarbelo.opt.wasm --out out/web/tarbelo.html

import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { dirname, join, basename } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync, constants } from 'node:zlib';
import { build, transform } from 'esbuild';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const web = join(root, 'web');

// Browsers the page runs in: the oldest with DecompressionStream, which the page needs anyway.
const kTarget = ['chrome80', 'firefox113', 'safari16.4'];

// The inline script may neither close its own element nor open an HTML comment; esbuild writes
// "</script" in strings escaped, so meeting either here is a fault in the bundle.
function checkInlineScript(code) {
  const bad = /<\/script|<!--/i.exec(code);
  if (bad) throw new Error(`the bundled script contains "${bad[0]}": it cannot go inline`);
  return code;
}

// The page's script: web/page.js and what it imports, as one minified ES module.
export async function bundleScript({ fontBase64, wasm }) {
  // The module goes in gzip-packed (the browser unpacks it with DecompressionStream): base64
  // of the packed bytes is a third smaller, served plain or gzipped, than base64 of the module.
  const wasmBase64 = gzipSync(wasm, { level: constants.Z_BEST_COMPRESSION }).toString('base64');
  const result = await build({
    entryPoints: [join(web, 'page.js')],
    bundle: true,
    minify: true,
    format: 'esm',
    target: kTarget,
    write: false,
    legalComments: 'none',
    logLevel: 'silent',
    define: { kFontBase64: JSON.stringify(fontBase64), kWasmBase64: JSON.stringify(wasmBase64) },
  });
  return checkInlineScript(result.outputFiles[0].text.trim());
}

export async function makePage({ wasm }) {
  const fontBase64 = readFileSync(join(web, 'font', 'cp437-8x16.b64'), 'utf8').replace(/\s+/g, '');
  const script = await bundleScript({ fontBase64, wasm });
  const style = await transform(readFileSync(join(web, 'page.css'), 'utf8'), {
    loader: 'css',
    minify: true,
    target: kTarget,
    legalComments: 'none',
  });
  const template = readFileSync(join(web, 'page.html'), 'utf8');
  return template
    .replace('/*@STYLE@*/', () => style.code.trim())
    .replace('/*@SCRIPT@*/', () => script);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = {};
  for (let i = 2; i < process.argv.length; i += 2) {
    args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
  }
  if (!args.wasm || !args.out) {
    console.error(`usage: ${basename(process.argv[1])} --wasm module.wasm --out page.html`);
    process.exit(2);
  }
  try {
    const html = await makePage({ wasm: readFileSync(args.wasm) });
    mkdirSync(dirname(args.out), { recursive: true });
    writeFileSync(args.out, html);
  } catch (error) {
    console.error(`${basename(process.argv[1])}: ${error.message}`);
    process.exit(1);
  }
}
