// SPDX-License-Identifier: GPL-3.0-or-later
// ESLint over the page's script, its tests, its benchmark and the tools: the recommended rules.
//   npx eslint

import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['node_modules/', 'out/', 'build*/'] },
  {
    files: ['web/**/*.js', 'tests/web/**/*.mjs', 'bench/web/**/*.mjs', 'tools/**/*.mjs', '*.mjs'],
    ...js.configs.recommended,
    languageOptions: {
      ecmaVersion: 2024,
      sourceType: 'module',
      globals: { ...globals.node },
    },
  },
  {
    // The page's modules run in a browser; tarbelo.js, unpack.js and screen.js under Node too.
    files: ['web/**/*.js'],
    languageOptions: {
      globals: {
        ...globals.browser,
        // Put in by the page build (tools/web/make-page.mjs): the font and the packed module.
        kFontBase64: 'readonly',
        kWasmBase64: 'readonly',
      },
    },
  },
  {
    // Functions the tests and the benchmark hand to the browser run there.
    files: ['tests/web/page/**/*.mjs', 'bench/web/**/*.mjs'],
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
  },
];
