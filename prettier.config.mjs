// SPDX-License-Identifier: GPL-3.0-or-later
// Prettier for the JavaScript of the page, its tests, its benchmark and the tools: the style
// these files were written in (lines up to 100 columns, single quotes, trailing commas).
//   npx prettier --check web tests/web bench/web tools

export default {
  printWidth: 100,
  singleQuote: true,
  trailingComma: 'all',
  arrowParens: 'always',
  bracketSpacing: true,
  endOfLine: 'lf',
};
