// SPDX-License-Identifier: GPL-3.0-or-later
// The page around the run: wires the run to the picture, the rows, the reading layer, the key
// buttons, the status line and printing. Everything it shows of the run (the screen, the keys it
// offers, the pause, the printer echo, the end) it reads from the run; it keeps no copy of its
// own. Nothing is scheduled while the magazine waits for a key.

import { decodeBase64 } from './screen.js';
import { startTarbelo } from './tarbelo.js';
import { unpackGzip } from './unpack.js';
import { makePicture } from './picture.js';
import { makeRowLayer } from './row-layer.js';
import { makeReadingLayer } from './reading-layer.js';
import { makeKeyButtons, kAnyKey } from './key-buttons.js';
import { makeStatusLine } from './status-line.js';
import { makePrinting } from './printing.js';
import { makeFit } from './fit.js';
import { makeViewChoice } from './view-choice.js';
import { makeKeyInput } from './key-input.js';
import { drawFavicon } from './favicon.js';

const kTitleScreen = 0;

const $ = (id) => document.getElementById(id);
const screenBox = $('screen'),
  where = $('where');

let tarbelo = null;
const font = decodeBase64(kFontBase64);
const picture = makePicture($('picture'), font);
const rowLayer = makeRowLayer($('text'));
const readingLayer = makeReadingLayer($('reading'));
const backToScreen = () => screenBox.focus({ preventScroll: true });

function sendPress(key) {
  if (!tarbelo || tarbelo.ended) return;
  tarbelo.key({ press: true, scan: key.scan, char: key.char });
  tarbelo.key({ press: false, scan: key.scan, char: 0 });
}

function readAgain() {
  tarbelo?.restart();
}

const keyButtons = makeKeyButtons($('keys'), sendPress, backToScreen);
const statusLine = makeStatusLine($('status'), readAgain, backToScreen);
const printing = makePrinting($('printout'), (screen) => tarbelo.readingOf(screen));

// Paints the latest frame: at most one animation frame per change, none while nothing changes.
let drawPending = 0;
function present() {
  if (drawPending) cancelAnimationFrame(drawPending);
  drawPending = 0;
  if (!tarbelo) return;
  const frame = tarbelo.frame;
  const ended = tarbelo.ended;
  picture.paint(frame.cells);
  rowLayer.show(frame.cells);
  if (readingLayer.show(frame)) {
    where.textContent = frame.label;
    document.body.dataset.screen = String(frame.screen);
    // A new screen's words start at the top; only the reading view scrolls (and a layout
    // forced here costs the picture's flips nothing).
    if (document.body.dataset.view === 'reading') screenBox.scrollTop = 0;
  }
  keyButtons.show(frame.offers, !ended && frame.screen === kTitleScreen);
  if (!document.body.dataset.painted) {
    document.body.dataset.painted = 'yes';
    // The title reaches the screen with the next animation frame: the mark the start figure reads.
    requestAnimationFrame(() => performance.mark('tarbelo-first-paint'));
  }
}

function onFrame() {
  if (!drawPending) drawPending = requestAnimationFrame(present);
}

function onState(state) {
  statusLine.show(state);
  printing.afterState(state);
  onFrame(); // the end takes the key buttons away
}

function onPrinter() {
  printing.echoed(tarbelo ? tarbelo.frame.screen : kTitleScreen);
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
  // The view and the picture's size first, before the screen is first seen: nothing moves.
  const viewChoice = makeViewChoice($('view'));
  const fit = makeFit({
    stage: $('stage'),
    canvas: $('picture'),
    picture,
    textLayer: $('text'),
    onLegible: viewChoice.setLegible,
  });
  fit();
  document.body.dataset.fitted = 'yes';
  // The stage follows the window alone (zoom and turning the phone included).
  new ResizeObserver(fit).observe($('stage'));
  const module = await compileModule();
  makeKeyInput(() => tarbelo, readAgain);
  screenBox.addEventListener('click', () => {
    backToScreen();
    if (tarbelo && !tarbelo.ended && tarbelo.frame.screen === kTitleScreen) sendPress(kAnyKey);
  });
  backToScreen();
  tarbelo = await startTarbelo(module, { onFrame, onState, onPrinter });
  window.tarbeloRun = tarbelo; // the run, for the browser's console and the page's tests
  // The title at once, so that the first frame the page shows has it.
  present();
  drawFavicon(font);
}

main().catch((error) => {
  $('needs').hidden = false;
  console.error(error);
});
