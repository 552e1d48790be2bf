// SPDX-License-Identifier: GPL-3.0-or-later
// tarbelo.js: loads the magazine's WebAssembly module (tarbelo.wasm) from bytes and runs it. It
// knows no DOM, so it runs under Node as well as in a page; the page draws what it is given.
//
// API
//
//   import {startTarbelo} from './tarbelo.js';
//
//   const tarbelo = await startTarbelo(wasmBytes, {onFrame, onState, onEnd, onPrinter, now,
//                                                  setTimer, clearTimer});
//     wasmBytes   the module: an ArrayBuffer, a typed array or a WebAssembly.Module. It imports
//                 nothing; it is instantiated with an empty import object.
//     onFrame(frame)      after every change the reader can see (see `frame` below). Called once
//                         from startTarbelo with the first frame, then after key() or a timer.
//     onState(state)      the run's state as the module holds it, {paused, printerEcho, ended,
//                         exitStatus}: called once at every start, then whenever one of them
//                         changed, after onFrame. paused: Ctrl+S holds the run (only a key that
//                         ends the pause lets it go; never once ended). printerEcho: Ctrl+P's
//                         echo is on (each press toggles it, repeats of a held key too; an error
//                         stop turns it off). ended: the run is over, however it ended (the
//                         acknowledgements' time, a key, an error stop). exitStatus: 0, or 1 after
//                         an error stop; null while the run goes on.
//     onEnd(exitStatus)   once, when the run ends (after the last frame and onState).
//     onPrinter(bytes)    a Uint8Array of code page 437 bytes (CR LF line ends) that the
//                         printer echo wrote since the last call. Without it they are dropped.
//     now()               milliseconds on a monotonic clock; default performance.now().
//     setTimer(fn, ms) / clearTimer(id)   default setTimeout / clearTimeout.
//   The run starts at once. While it waits for a key nothing is scheduled; while it waits for a
//   moment in time exactly one timer is pending.
//
//   tarbelo.key({press = true, scan, char = 0})
//     One key event: press (true) or release (false) of one key. `scan` is the PC scan code
//     (set 1 make code, 0x01-0x58); extended keys are 0xE0xx (ArrowUp 0xE048, NumpadEnter
//     0xE01C). `char` is the code page 437 code the key types (0 for none). keys.js makes these
//     from a browser's KeyboardEvent.
//     Shift, Ctrl and Alt are followed from their own presses and releases. Runs the magazine
//     until it waits again; onPrinter, onFrame, onState and onEnd are called, in this order,
//     before key() returns.
//   tarbelo.key(event, event, ...)
//     Several events that came together (the page had no turn between them). Each press after
//     the first reaches the run once it has entered a screen or waits again, as keys typed
//     faster than the PC drew its screens reached it while the screen the last one opened was
//     drawn; releases come along with what precedes them. A page passes events as they come,
//     one call each.
//   tarbelo.frame       the current frame:
//     cells       Uint16Array(2000), 25 rows of 80 in reading order, each char code | attribute
//                 << 8 (attribute: bits 0-3 foreground, 4-6 background, 7 blink). A view of the
//                 module's memory: read it in onFrame or copy it; the next call may change it.
//     cursor      {row, col, visible}: row 1-25, col 1-81 (81 stands just past the end of the
//                 row); visible is false while the run goes on and true once it has ended.
//     screen      the place of the current screen in the issue, 0-24 (0 the title, 1 the main
//                 menu, 2-23 the pages, 24 the acknowledgements).
//     label       where the reader is, in Spanish: "Portada", "Menú principal",
//                 "Capítulo 2: Derechos y humanos, página 3 de 8", "Agradecimientos".
//     keys        {F1, F2, F3, F4, F10, Escape}: true for each key that leads somewhere now: an
//                 F key whose trap is armed and bound (after the menu, F4 and F10 work on every
//                 page), Escape on a screen that reads keys. All false on the title, where any
//                 key goes on.
//     offers      the keys to show as buttons, in the order F1, F2, F3, F4, F10, Escape, each
//                 {key: 'F1', meaning: 'Seguir'}: an F key that leads somewhere now and that the
//                 screen names, with the meaning the screen gives it (a page's hint row,
//                 "F1-Seguir", the menu's option lines, "(F1) Editorial"); Escape 'Siguiente' on
//                 a screen that reads keys, 'Terminar' on the acknowledgements. Empty on the title
//                 (any key goes on), once the run has ended, and while an error report waits
//                 for any key to end it.
//     reading     the screen's reading text: its words as a reader hears them, an array of
//                 blocks {kind: 'heading' | 'paragraph' | 'item', text}. No frame, no block
//                 letters, no hint row (the keys are in `offers`); words divided at a line end
//                 are joined again. The title: heading "Tarbelo Orbenatila", paragraphs "Nº 1"
//                 and the subtitle. The menu: the motto, then one item per option ("Editorial",
//                 ..., "Salir de Tarbelo Orbenatila"). A page: heading the chapter line as drawn
//                 ("Capítulo Nº1 : Editorial"), paragraph "página k de n", then the body's
//                 paragraphs; a paragraph the page end cuts goes on as the next page's first; a
//                 word divided across the page end is given whole on the page where it starts,
//                 and the next page starts after its remaining piece. The acknowledgements:
//                 heading "Agradecimientos", then a paragraph per line.
//     serial      counts the frames given; a new number means something changed.
//   tarbelo.waiting     {kind: 'key' | 'time' | 'stdin' | 'end', deadline}: what the run waits
//                       for; deadline in now() milliseconds for 'time', else null.
//   tarbelo.screensEntered  how many times a screen has been entered since the start, including
//                       screens left before they were shown and screens entered again.
//   tarbelo.ended, tarbelo.exitStatus   whether the run has ended, and its exit status (0 at
//                       the end, 1 after an error report; null while it runs).
//   tarbelo.readingOf(screen)   the reading text of any screen 0-24 (as frame.reading), for
//                       printing what was shown; [] for another number.
//   tarbelo.paused, tarbelo.printerEcho   the pause and the printer echo, as in onState.
//   tarbelo.state       {paused, printerEcho, ended, exitStatus}, as given to onState.
//   tarbelo.restart()   starts the run again from the title, as a fresh start of the program.

const kCells = 80 * 25;
const kWaitKinds = ['key', 'time', 'stdin', 'end'];
const kOfferedKeys = ['F1', 'F2', 'F3', 'F4', 'F10', 'Escape'];
const kBlockKinds = { h: 'heading', p: 'paragraph', i: 'item' };

function defaultNow() {
  return performance.now();
}

export async function startTarbelo(wasmBytes, options = {}) {
  const {
    onFrame = () => {},
    onState = () => {},
    onEnd = () => {},
    onPrinter = null,
    now = defaultNow,
    setTimer = (fn, ms) => setTimeout(fn, ms),
    clearTimer = (id) => clearTimeout(id),
  } = options;
  const module =
    wasmBytes instanceof WebAssembly.Module ? wasmBytes : await WebAssembly.compile(wasmBytes);
  const instance = await WebAssembly.instantiate(module, {});
  const x = instance.exports;
  x._initialize();

  const decoder = new TextDecoder();
  let timer = null;
  let shownSerial = -1;
  let endReported = false;
  let reportedState = null;

  const memory = () => x.memory.buffer;

  // A text the module hands out (UTF-8 at `address`, of the length it gives last).
  const text = (address) =>
    decoder.decode(new Uint8Array(memory(), address, x.tarbelo_text_length()));

  // "F1\tSeguir\nEscape\tSiguiente\n" -> [{key: 'F1', meaning: 'Seguir'}, ...]
  function readOffers() {
    return text(x.tarbelo_offers())
      .split('\n')
      .filter(Boolean)
      .map((line) => {
        const [key, meaning] = line.split('\t');
        return { key, meaning };
      });
  }

  // "hTítulo\npUn párrafo\n" -> [{kind: 'heading', text: 'Título'}, ...]; each screen's once.
  const readings = new Map();
  function readingOf(screen) {
    if (!readings.has(screen)) {
      readings.set(
        screen,
        text(x.tarbelo_reading(screen))
          .split('\n')
          .filter(Boolean)
          .map((line) => ({ kind: kBlockKinds[line[0]], text: line.slice(1) })),
      );
    }
    return readings.get(screen).map((block) => ({ ...block }));
  }

  function readState() {
    const ended = x.tarbelo_ended() !== 0;
    return {
      paused: x.tarbelo_paused() !== 0,
      printerEcho: x.tarbelo_printer_echo() !== 0,
      ended,
      exitStatus: ended ? x.tarbelo_exit_status() : null,
    };
  }

  const sameState = (a, b) => a !== null && Object.keys(b).every((name) => a[name] === b[name]);

  function readFrame() {
    const cursor = x.tarbelo_cursor();
    const label = text(x.tarbelo_label());
    const mask = x.tarbelo_keys();
    const keys = {};
    kOfferedKeys.forEach((name, bit) => {
      keys[name] = (mask & (1 << bit)) !== 0;
    });
    const screen = x.tarbelo_screen();
    return {
      cells: new Uint16Array(memory(), x.tarbelo_cells(), kCells),
      cursor: { row: cursor & 0xff, col: (cursor >> 8) & 0xff, visible: (cursor & 0x10000) !== 0 },
      screen,
      label,
      keys,
      offers: readOffers(),
      reading: readingOf(screen),
      serial: x.tarbelo_frame_serial(),
    };
  }

  function readWaiting() {
    const kind = kWaitKinds[x.tarbelo_wait_kind()];
    return { kind, deadline: kind === 'time' ? x.tarbelo_wait_deadline() : null };
  }

  // After every call into the module: hand out what changed, then schedule the one timer a
  // timed wait needs.
  function settle() {
    const length = x.tarbelo_printer_length();
    if (length !== 0) {
      if (onPrinter) onPrinter(new Uint8Array(memory(), x.tarbelo_printer(), length).slice());
      x.tarbelo_printer_clear();
    }
    if (x.tarbelo_frame_serial() !== shownSerial) {
      shownSerial = x.tarbelo_frame_serial();
      onFrame(readFrame());
    }
    const state = readState();
    if (!sameState(reportedState, state)) {
      reportedState = state;
      onState({ ...state });
    }
    if (timer !== null) {
      clearTimer(timer);
      timer = null;
    }
    if (x.tarbelo_ended()) {
      if (!endReported) {
        endReported = true;
        onEnd(x.tarbelo_exit_status());
      }
      return;
    }
    const waiting = readWaiting();
    if (waiting.kind === 'time') {
      timer = setTimer(
        () => {
          timer = null;
          x.tarbelo_resume(now());
          settle();
        },
        Math.max(0, waiting.deadline - now()),
      );
    }
  }

  function start() {
    shownSerial = -1;
    endReported = false;
    reportedState = null;
    x.tarbelo_start(now());
    settle();
  }

  const tarbelo = {
    key(...events) {
      if (x.tarbelo_ended()) return;
      for (const { press = true, scan, char = 0 } of events)
        x.tarbelo_key(press ? 1 : 0, scan, char);
      x.tarbelo_resume(now());
      settle();
    },
    get frame() {
      return readFrame();
    },
    get waiting() {
      return readWaiting();
    },
    get ended() {
      return x.tarbelo_ended() !== 0;
    },
    get screensEntered() {
      return x.tarbelo_screens_entered();
    },
    get exitStatus() {
      return x.tarbelo_ended() ? x.tarbelo_exit_status() : null;
    },
    get paused() {
      return x.tarbelo_paused() !== 0;
    },
    get printerEcho() {
      return x.tarbelo_printer_echo() !== 0;
    },
    get state() {
      return readState();
    },
    readingOf(screen) {
      return Number.isInteger(screen) && screen >= 0 && screen < 25 ? readingOf(screen) : [];
    },
    restart() {
      if (timer !== null) clearTimer(timer);
      timer = null;
      start();
    },
  };
  start();
  return tarbelo;
}
