// SPDX-License-Identifier: GPL-3.0-or-later
// The page around the run: paints each new frame once, turns keys, taps and clicks into PC key
// events, keeps the text layer, the live region and the key buttons in step with the screen,
// and offers to read again at the end. Nothing is scheduled while the magazine waits for a key.

import { kCp437Glyphs } from './cp437.js';
import { pcKeyEvent, takesFromBrowser, kScanSpace, kScanEscape } from './keys.js';
import { kColumns, kRows, kCellWidth, kCellHeight, kWidth, kHeight, kPalette, kBlankCell,
         decodeBase64, paintCells, rowText, fitScale } from './screen.js';
import { startTarbelo } from './tarbelo.js';
import { unpackGzip } from './unpack.js';

// The keys a screen can offer, in the order of their buttons.
const kOfferable = [
  { name: 'F1', scan: 0x3b, char: 0 }, { name: 'F2', scan: 0x3c, char: 0 },
  { name: 'F3', scan: 0x3d, char: 0 }, { name: 'F4', scan: 0x3e, char: 0 },
  { name: 'F10', scan: 0x44, char: 0 }, { name: 'Escape', label: 'Esc', scan: kScanEscape, char: 27 },
];
const kTitleScreen = 0;
const kThanksScreen = 24;
const kHintRow = 20;  // row 21, where a page names its keys

const $ = (id) => document.getElementById(id);
const screenBox = $('screen'), canvas = $('picture'), textLayer = $('text');
const where = $('where'), status = $('status'), keysBox = $('keys'), printout = $('printout');
const mainBox = document.querySelector('main'), controls = $('controls');

const font = decodeBase64(kFontBase64);
const context = canvas.getContext('2d', { alpha: false });
const image = context.createImageData(kWidth, kHeight);
const pixels = new Uint32Array(image.data.buffer);
const littleEndian = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
// The canvas starts black: blank cells on black need no painting.
const shown = new Uint16Array(kColumns * kRows).fill(kBlankCell);
pixels.fill(littleEndian ? 0xff000000 : 0x000000ff);
const codesShown = new Uint16Array(kColumns * kRows).fill(0xffff);  // as the text layer has them
// Each row of the text layer is one text node, changed in place.
const rows = [];
const rowTexts = [];
for (let row = 0; row < kRows; ++row) {
  rows.push(textLayer.appendChild(document.createElement('div')).appendChild(document.createTextNode('')));
  rowTexts.push('');
}

let tarbelo = null;
let drawPending = 0;
let lastScreen = -1, lastKeys = '';
const held = new Map();  // KeyboardEvent.code -> the scan code its press was sent as
let echoOn = false, printed = '', paused = false;

function showStatus() {
  status.textContent = paused ? 'En pausa: pulsa una tecla para seguir.'
    : echoOn ? 'Eco de impresora activado: el texto se irá guardando para imprimirlo.' : '';
}

// What each function key means, as the screen's rows of text say it: the hint row of a page
// ("F1-Seguir F2-Página anterior") or the option lines of the menu ("(F1) Editorial").
function meaningsOnScreen(texts) {
  const meanings = {};
  for (const m of texts[kHintRow].matchAll(/F(\d+)-(.+?)(?=\s+F\d+-|\s*║|$)/g)) {
    meanings[`F${m[1]}`] = m[2];
  }
  for (const text of texts) {
    const m = /\(F(\d+)\) (.+?)\s*(║|$)/.exec(text);
    if (m) meanings[`F${m[1]}`] = m[2];
  }
  return meanings;
}

function sendPress(key) {
  if (!tarbelo || tarbelo.ended) return;
  tarbelo.key({ press: true, scan: key.scan, char: key.char });
  tarbelo.key({ press: false, scan: key.scan, char: 0 });
  afterKeys();
}

function button(html, label, action) {
  const b = document.createElement('button');
  b.type = 'button';
  b.innerHTML = html;
  if (label) b.setAttribute('aria-label', label);
  b.addEventListener('click', () => { action(); screenBox.focus({ preventScroll: true }); });
  return b;
}

// Buttons for the keys the screen names (its hint line or its options) and Escape. A key that
// still works from an earlier screen but is not named here gets no button, as on the PC.
// There is one button per key, made once, in the order they show: a new screen shows or hides
// some and changes a meaning or two, and the buttons stay where they are.
let titleButton = null, keyButtons = [];
function makeButtons() {
  titleButton = button('Seguir', null, () => sendPress({ scan: kScanSpace, char: 32 }));
  keyButtons = kOfferable.map((key) => {
    const keyButton = button(`<b>${key.label ?? key.name}</b>`, null, () => sendPress(key));
    keyButton.append('');  // the meaning
    return keyButton;
  });
  for (const each of [titleButton, ...keyButtons]) each.hidden = true;
  keysBox.append(titleButton, ...keyButtons);
}

function showButtons(frame) {
  const meanings = meaningsOnScreen(rowTexts);
  const ended = Boolean(tarbelo?.ended);
  const onTitle = !ended && frame.screen === kTitleScreen;
  const signature = `${frame.screen}:${kOfferable.map((k) => frame.keys?.[k.name] && meanings[k.name]).join()}:${ended}`;
  if (signature === lastKeys) return;
  lastKeys = signature;
  if (titleButton.hidden === onTitle) titleButton.hidden = !onTitle;
  kOfferable.forEach((key, n) => {
    const keyButton = keyButtons[n];
    const isEscape = key.name === 'Escape';
    const offered = !ended && !onTitle && (isEscape || (frame.keys?.[key.name] && key.name in meanings));
    if (keyButton.hidden === offered) keyButton.hidden = !offered;
    if (!offered) return;
    const meaning = isEscape ? (frame.screen === kThanksScreen ? 'Terminar' : 'Siguiente') : meanings[key.name];
    if (keyButton.lastChild.data !== meaning) {
      keyButton.lastChild.data = meaning;
      keyButton.setAttribute('aria-label', `${key.label ?? key.name} ${meaning}`);
    }
  });
}

// Paints the latest frame: at most one animation frame per change, none while nothing changes.
function present() {
  if (drawPending) cancelAnimationFrame(drawPending);
  drawPending = 0;
  if (!tarbelo) return;
  const frame = tarbelo.frame;
  const touched = paintCells(pixels, font, frame.cells, shown, littleEndian);
  if (touched) {
    const [first, last, left, right] = touched;
    context.putImageData(image, 0, 0, left * kCellWidth, first * kCellHeight,
                         (right - left + 1) * kCellWidth, (last - first + 1) * kCellHeight);
  }
  // The text of every row whose codes changed, also where the picture did not: a blank cell's
  // code may differ from a space's.
  const cells = frame.cells;
  for (let row = 0; row < kRows; ++row) {
    let changed = false;
    for (let i = row * kColumns; i < (row + 1) * kColumns; ++i) {
      if (cells[i] !== codesShown[i]) { changed = true; codesShown[i] = cells[i]; }
    }
    if (changed) rows[row].data = rowTexts[row] = rowText(cells, row);
  }
  if (frame.screen !== lastScreen) {
    lastScreen = frame.screen;
    where.textContent = frame.label;
    document.body.dataset.screen = String(frame.screen);
  }
  showButtons(frame);
  if (!document.body.dataset.painted) {
    document.body.dataset.painted = 'yes';
    // The title reaches the screen with the next animation frame: the mark the start figure reads.
    requestAnimationFrame(() => performance.mark('tarbelo-first-paint'));
  }
}

function onFrame() {
  if (!drawPending) drawPending = requestAnimationFrame(present);
}

function onPrinter(bytes) {
  for (const byte of bytes) {
    if (byte === 10) printed += '\n';
    else if (byte !== 13) printed += kCp437Glyphs[byte];
  }
}

// Opens the print dialog with what the echo collected, as a plain page of its lines.
function printCollected() {
  if (!printed) return;
  printout.textContent = printed;
  printed = '';
  window.print();
}

function onEnd() {
  printCollected();
  status.replaceChildren('Fin de la revista. Pulsa Intro para leerla otra vez.',
                         button('Leer otra vez', null, readAgain));
  onFrame();
}

function readAgain() {
  echoOn = paused = false;
  showStatus();
  tarbelo.restart();
}

function afterKeys() {
  if (!echoOn && printed) printCollected();
}

function onKey(event, press) {
  if (event.code === 'Tab' || event.metaKey) return;  // Tab moves the focus out of the screen
  if (event.target instanceof HTMLButtonElement && (event.key === 'Enter' || event.key === ' ')) return;
  if (!tarbelo) return;
  if (tarbelo.ended) {
    if (press && (event.key === 'Enter' || event.key === ' ')) {
      event.preventDefault();
      readAgain();
    }
    return;
  }
  if (takesFromBrowser(event)) event.preventDefault();
  let key;
  if (press) {
    key = pcKeyEvent(event, true);
    if (!key) return;
    held.set(event.code, key.scan);
  } else {
    if (!held.has(event.code)) return;
    key = { press: false, scan: held.get(event.code), char: 0 };
    held.delete(event.code);
  }
  if (press && !['Control', 'Shift', 'Alt'].includes(event.key)) paused = false;
  tarbelo.key(key);
  if (press && event.ctrlKey && !event.altKey && !event.repeat) {
    if (event.code === 'KeyS') paused = true;
    if (event.code === 'KeyP') echoOn = !echoOn;
  }
  showStatus();
  afterKeys();
}

// Keys held when the page loses the focus are let go, as the PC would see their releases.
function releaseHeld() {
  if (!tarbelo || tarbelo.ended) { held.clear(); return; }
  for (const scan of held.values()) tarbelo.key({ press: false, scan, char: 0 });
  held.clear();
}

// The font's advance as a share of its size, measured once: the text layer's size follows.
let advancePerSize = 0;
function measureAdvance() {
  const probe = document.createElement('span');
  probe.textContent = '0'.repeat(kColumns);
  probe.style.fontSize = '100px';
  textLayer.append(probe);
  advancePerSize = probe.getBoundingClientRect().width / kColumns / 100;
  probe.remove();
}

let fitted = '';
function fit() {
  if (!advancePerSize) measureAdvance();
  // The room the controls leave, beside or below the picture, less the focus ring's margin.
  const beside = getComputedStyle(mainBox).flexDirection === 'row';
  // The layout viewport: a phone's window (innerWidth) widens while the page is wider than the
  // screen, and narrows as the reader zooms in; neither must change the picture.
  const { clientWidth, clientHeight } = document.documentElement;
  const roomWidth = clientWidth - 28 - (beside ? controls.offsetWidth + 16 : 0);
  const roomHeight = clientHeight - 28 - (beside ? 0 : controls.offsetHeight + 8);
  const scale = fitScale(roomWidth, roomHeight, window.devicePixelRatio || 1);
  // The buttons change from screen to screen, and with them the controls' size: the picture's
  // is written again (a new layout) only when it changes.
  if (`${scale}` === fitted) return;
  fitted = `${scale}`;
  const width = kWidth * scale, height = kHeight * scale;
  for (const element of [canvas, screenBox]) {
    element.style.width = `${width}px`;
    element.style.height = `${height}px`;
  }
  textLayer.style.fontSize = `${(kCellWidth * scale) / advancePerSize}px`;
  textLayer.style.setProperty('--row-height', `${kCellHeight * scale}px`);
}

// The favicon: two shade cells of the banner, red on black, from the screen's own font.
function drawFavicon() {
  const icon = document.createElement('canvas');
  icon.width = icon.height = 16;
  const iconContext = icon.getContext('2d');
  const data = iconContext.createImageData(16, 16);
  const [red, black] = [kPalette[4], kPalette[0]];
  for (let y = 0; y < 16; ++y) {
    const bits = font[0xb2 * kCellHeight + y];
    for (let x = 0; x < 16; ++x) {
      const rgb = bits & (0x80 >> (x % 8)) ? red : black;
      data.data.set([rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff, 0xff], (y * 16 + x) * 4);
    }
  }
  iconContext.putImageData(data, 0, 0);
  document.querySelector('link[rel=icon]').href = icon.toDataURL();
}

// The module compiled at once: a compile on the page's own thread, for a module this small,
// is done before an asynchronous one has handed its result back. A browser that compiles only
// small modules so (a RangeError) gets the asynchronous compile.
async function compileModule() {
  const bytes = await unpackGzip(decodeBase64(kWasmBase64));
  try {
    return new WebAssembly.Module(bytes);
  } catch (error) {
    if (!(error instanceof RangeError)) throw error;
    return WebAssembly.compile(bytes);
  }
}

async function main() {
  if (typeof WebAssembly !== 'object' || typeof DecompressionStream !== 'function') {
    $('needs').hidden = false;
    return;
  }
  const module = await compileModule();
  fit();
  window.addEventListener('resize', fit);
  // The buttons and the status line take more or less room from screen to screen.
  new ResizeObserver(fit).observe(controls);
  document.addEventListener('keydown', (event) => onKey(event, true));
  document.addEventListener('keyup', (event) => onKey(event, false));
  window.addEventListener('blur', releaseHeld);
  screenBox.addEventListener('click', () => {
    screenBox.focus({ preventScroll: true });
    if (tarbelo && !tarbelo.ended && tarbelo.frame.screen === kTitleScreen) {
      sendPress({ scan: kScanSpace, char: 32 });
    }
  });
  screenBox.focus({ preventScroll: true });
  makeButtons();
  tarbelo = await startTarbelo(module, { onFrame, onEnd, onPrinter });
  window.tarbeloRun = tarbelo;  // the run, for the browser's console and the page's tests
  // The title at once, so that the first frame the page shows has it.
  present();
  drawFavicon();
}

main().catch((error) => {
  $('needs').hidden = false;
  console.error(error);
});
