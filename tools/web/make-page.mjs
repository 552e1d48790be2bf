#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the magazine as one self-contained HTML file: the page template with its style, the
// font, the WebAssembly module (gzip-packed, in base64) and the page's ES modules joined into one script, so
// that the file opens from disk and makes no request of its own.
//
//   node tools/web/make-page.mjs --wasm out/wasm/tarbelo.wasm --out out/web/tarbelo.html

import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { dirname, join, basename } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync, constants } from 'node:zlib';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const web = join(root, 'web');

// The page's modules, each after the ones it imports.
const kModules = ['cp437.js', 'tarbelo.js', 'keys.js', 'screen.js', 'unpack.js', 'picture.js',
                  'row-layer.js', 'reading-layer.js', 'key-buttons.js', 'status-line.js',
                  'printing.js', 'fit.js', 'view-choice.js', 'key-input.js', 'favicon.js',
                  'page.js'];

// One ES module as a function scope that returns its exports; its imports read the exports of
// modules bundled before it.
export function bundleModule(name, source) {
  const exported = [];
  let body = source.replace(/^import\s*\{([^}]*)\}\s*from\s*'\.\/([\w.-]+)';\s*$/gm, (_, names, from) => {
    const list = names.split(',').map((n) => n.trim()).filter(Boolean)
      .map((n) => n.replace(/\s+as\s+/, ': '));
    return `const { ${list.join(', ')} } = modules[${JSON.stringify(from)}];`;
  });
  if (/^\s*import\b/m.test(body)) throw new Error(`${name}: an import the bundler cannot read`);
  body = body.replace(/^export\s+((?:async\s+)?function\*?|const|let|class)\s+([\w$]+)/gm,
                      (_, kind, id) => { exported.push(id); return `${kind} ${id}`; });
  if (/^export\b/m.test(body)) throw new Error(`${name}: an export the bundler cannot read`);
  return `modules[${JSON.stringify(name)}] = (() => {\n${body}\nreturn { ${exported.join(', ')} };\n})();\n`;
}

// The inline script may not close its own element.
function safeInScript(text) {
  return text.replace(/<\/(script)/gi, '<\\/$1').replace(/<!--/g, '<\\!--');
}

export function makePage({ wasm }) {
  const font = readFileSync(join(web, 'font', 'cp437-8x16.b64'), 'utf8').replace(/\s+/g, '');
  const parts = [
    'const modules = {};',
    '// The 256 glyphs of code page 437, 8x16, from GNU Unifont: Copyright 1998-2019 Roman Czyborra,',
    '// Paul Hardy, Qianqian Fang and others; GNU General Public License, version 2 or later.',
    `const kFontBase64 = '${font}';`,
    // The module goes in gzip-packed (the browser unpacks it with DecompressionStream): base64
    // of the packed bytes is a third smaller, served plain or gzipped, than base64 of the module.
    `const kWasmBase64 = '${gzipSync(wasm, { level: constants.Z_BEST_COMPRESSION }).toString('base64')}';`,
  ];
  for (const name of kModules) {
    parts.push(bundleModule(name, readFileSync(join(web, name), 'utf8')));
  }
  const template = readFileSync(join(web, 'page.html'), 'utf8');
  const style = readFileSync(join(web, 'page.css'), 'utf8');
  return template.replace('/*@STYLE@*/', () => style.trim())
    .replace('/*@SCRIPT@*/', () => safeInScript(parts.join('\n')));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = {};
  for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
  if (!args.wasm || !args.out) {
    console.error(`usage: ${basename(process.argv[1])} --wasm module.wasm --out page.html`);
    process.exit(2);
  }
  const html = makePage({ wasm: readFileSync(args.wasm) });
  mkdirSync(dirname(args.out), { recursive: true });
  writeFileSync(args.out, html);
}
