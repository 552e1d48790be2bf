// SPDX-License-Identifier: GPL-3.0-or-later
// tarbelo.js: loads the magazine's WebAssembly module (tarbelo.wasm) from bytes and runs it. It
// knows no DOM, so it runs under Node as well as in a page; the page draws what it is given.
//
// API
//
//   import {startTarbelo, scanCodeOf} from './tarbelo.js';
//
//   const tarbelo = await startTarbelo(wasmBytes, {onFrame, onEnd, onPrinter, now, setTimer,
//                                                  clearTimer});
//     wasmBytes   the module: an ArrayBuffer, a typed array or a WebAssembly.Module. It imports
//                 nothing; it is instantiated with an empty import object.
//     onFrame(frame)      after every change the reader can see (see `frame` below). Called once
//                         from startTarbelo with the first frame, then after key() or a timer.
//     onEnd(exitStatus)   once, when the run ends (the last frame has been given first).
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
//     0xE01C). `char` is the code page 437 code the key types (0 for none; see cp437()).
//     Shift, Ctrl and Alt are followed from their own presses and releases. Runs the magazine
//     until it waits again; onFrame/onEnd/onPrinter are called before key() returns.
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
//     label       where the reader is, in Spanish: "Título", "Menú principal",
//                 "Capítulo 2: Derechos y humanos, página 3 de 8", "Agradecimientos".
//     keys        {F1, F2, F3, F4, F10, Escape}: true for each key that leads somewhere now: an
//                 F key whose trap is armed and bound (after the menu, F4 and F10 work on every
//                 page), Escape on a screen that reads keys. All false on the title, where any
//                 key goes on.
//     serial      counts the frames given; a new number means something changed.
//   tarbelo.waiting     {kind: 'key' | 'time' | 'stdin' | 'end', deadline}: what the run waits
//                       for; deadline in now() milliseconds for 'time', else null.
//   tarbelo.screensEntered  how many times a screen has been entered since the start, including
//                       screens left before they were shown and screens entered again.
//   tarbelo.ended, tarbelo.exitStatus   whether the run has ended, and its exit status (0 at
//                       the end, 1 after an error report; null while it runs).
//   tarbelo.cp437(key)  the code page 437 code of a KeyboardEvent.key that is one character
//                       ("ñ" -> 0xA4), or 0: a named key ("Enter") or no glyph ("€").
//   tarbelo.keyEventOf({type, code, key, ctrlKey})
//                       the event for key() from a KeyboardEvent (or any object with those
//                       fields): press for 'keydown', release for 'keyup'; the scan code from
//                       `code`; the character from `key`, with Escape 27, Enter 13, Tab 9 and
//                       Backspace 8 as the PC types them, and Ctrl+letter 1-26. Null for a key
//                       the PC keyboard did not have.
//   tarbelo.restart()   starts the run again from the title, as a fresh start of the program.
//   tarbelo.stop()      cancels the pending timer and ignores later keys; the run stays where it
//                       is until restart().
//
//   scanCodeOf(code)    the scan code for a KeyboardEvent.code ("F1" -> 0x3B, "ArrowUp" ->
//                       0xE048), or 0 for a key the PC keyboard did not have.

const kCells = 80 * 25;
const kWaitKinds = ['key', 'time', 'stdin', 'end'];
const kOfferedKeys = ['F1', 'F2', 'F3', 'F4', 'F10', 'Escape'];
// Keys the browser names but the PC types a control character for.
const kNamedCharacters = {Escape: 0x1b, Enter: 0x0d, Tab: 0x09, Backspace: 0x08};

// PC scan code set 1, make codes, by KeyboardEvent.code.
const kScanCodes = (() => {
  const table = {
    Escape: 0x01, Minus: 0x0c, Equal: 0x0d, Backspace: 0x0e, Tab: 0x0f, BracketLeft: 0x1a,
    BracketRight: 0x1b, Enter: 0x1c, ControlLeft: 0x1d, Semicolon: 0x27, Quote: 0x28,
    Backquote: 0x29, ShiftLeft: 0x2a, Backslash: 0x2b, Comma: 0x33, Period: 0x34, Slash: 0x35,
    ShiftRight: 0x36, NumpadMultiply: 0x37, AltLeft: 0x38, Space: 0x39, CapsLock: 0x3a,
    NumLock: 0x45, ScrollLock: 0x46, NumpadSubtract: 0x4a, NumpadAdd: 0x4e, NumpadDecimal: 0x53,
    IntlBackslash: 0x56, F11: 0x57, F12: 0x58,
    NumpadEnter: 0xe01c, ControlRight: 0xe01d, NumpadDivide: 0xe035, PrintScreen: 0xe037,
    AltRight: 0xe038, Home: 0xe047, ArrowUp: 0xe048, PageUp: 0xe049, ArrowLeft: 0xe04b,
    ArrowRight: 0xe04d, End: 0xe04f, ArrowDown: 0xe050, PageDown: 0xe051, Insert: 0xe052,
    Delete: 0xe053,
  };
  const rows = [[0x02, '1234567890', 'Digit'], [0x10, 'QWERTYUIOP', 'Key'],
                [0x1e, 'ASDFGHJKL', 'Key'], [0x2c, 'ZXCVBNM', 'Key']];
  for (const [first, keys, prefix] of rows) {
    [...keys].forEach((key, i) => { table[prefix + key] = first + i; });
  }
  for (let n = 1; n <= 10; ++n) table[`F${n}`] = 0x3a + n;
  const keypad = [[7, 0x47], [8, 0x48], [9, 0x49], [4, 0x4b], [5, 0x4c], [6, 0x4d], [1, 0x4f],
                  [2, 0x50], [3, 0x51], [0, 0x52]];
  for (const [digit, scan] of keypad) table[`Numpad${digit}`] = scan;
  return table;
})();

export function scanCodeOf(code) {
  return kScanCodes[code] ?? 0;
}

function defaultNow() {
  return performance.now();
}

export async function startTarbelo(wasmBytes, options = {}) {
  const {
    onFrame = () => {}, onEnd = () => {}, onPrinter = null, now = defaultNow,
    setTimer = (fn, ms) => setTimeout(fn, ms), clearTimer = (id) => clearTimeout(id),
  } = options;
  const module = wasmBytes instanceof WebAssembly.Module ? wasmBytes
                                                          : await WebAssembly.compile(wasmBytes);
  const instance = await WebAssembly.instantiate(module, {});
  const x = instance.exports;
  x._initialize();

  const decoder = new TextDecoder();
  let timer = null;
  let shownSerial = -1;
  let endReported = false;
  let stopped = false;

  const memory = () => x.memory.buffer;

  function readFrame() {
    const cursor = x.tarbelo_cursor();
    const labelAddress = x.tarbelo_label();
    const label = decoder.decode(new Uint8Array(memory(), labelAddress, x.tarbelo_label_length()));
    const mask = x.tarbelo_keys();
    const keys = {};
    kOfferedKeys.forEach((name, bit) => { keys[name] = (mask & (1 << bit)) !== 0; });
    return {
      cells: new Uint16Array(memory(), x.tarbelo_cells(), kCells),
      cursor: {row: cursor & 0xff, col: (cursor >> 8) & 0xff, visible: (cursor & 0x10000) !== 0},
      screen: x.tarbelo_screen(),
      label,
      keys,
      serial: x.tarbelo_frame_serial(),
    };
  }

  function readWaiting() {
    const kind = kWaitKinds[x.tarbelo_wait_kind()];
    return {kind, deadline: kind === 'time' ? x.tarbelo_wait_deadline() : null};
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
    if (waiting.kind === 'time' && !stopped) {
      timer = setTimer(() => {
        timer = null;
        x.tarbelo_resume(now());
        settle();
      }, Math.max(0, waiting.deadline - now()));
    }
  }

  function start() {
    shownSerial = -1;
    endReported = false;
    stopped = false;
    x.tarbelo_start(now());
    settle();
  }

  const tarbelo = {
    key(...events) {
      if (stopped || x.tarbelo_ended()) return;
      for (const {press = true, scan, char = 0} of events) x.tarbelo_key(press ? 1 : 0, scan, char);
      x.tarbelo_resume(now());
      settle();
    },
    get frame() { return readFrame(); },
    get waiting() { return readWaiting(); },
    get ended() { return x.tarbelo_ended() !== 0; },
    get screensEntered() { return x.tarbelo_screens_entered(); },
    get exitStatus() { return x.tarbelo_ended() ? x.tarbelo_exit_status() : null; },
    cp437(text) {
      // A named key ("Enter", "F1") is no character.
      const characters = [...text];
      return characters.length === 1 ? x.tarbelo_cp437(characters[0].codePointAt(0)) : 0;
    },
    keyEventOf({type, code, key = '', ctrlKey = false}) {
      const scan = scanCodeOf(code);
      if (scan === 0) return null;
      let char = kNamedCharacters[key] ?? tarbelo.cp437(key);
      if (ctrlKey && /^[A-Za-z]$/.test(key)) char = key.charCodeAt(0) & 0x1f;
      return {press: type !== 'keyup', scan, char};
    },
    restart() {
      if (timer !== null) clearTimer(timer);
      timer = null;
      start();
    },
    stop() {
      stopped = true;
      if (timer !== null) clearTimer(timer);
      timer = null;
    },
  };
  start();
  return tarbelo;
}
