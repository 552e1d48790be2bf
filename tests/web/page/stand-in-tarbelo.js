// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for web/tarbelo.js with the same API and no WebAssembly: 25 screens that only name
// themselves, reached by the keys of the binding table without key traps. It lets the page be
// built and looked at without the module; the browser tests use the real one.

const kChapters = [7, 8, 4, 3];

function pagesBefore(chapter) { return kChapters.slice(0, chapter).reduce((a, b) => a + b, 0); }

function describe(screen) {
  if (screen === 0) return { label: 'Título', keys: {} };
  if (screen === 1) return { label: 'Menú principal', keys: { F1: 2, F2: 2 + pagesBefore(1), F3: 2 + pagesBefore(2), F4: 2 + pagesBefore(3), F10: 24, Escape: 2 } };
  if (screen === 24) return { label: 'Agradecimientos', keys: {} };
  let chapter = 0;
  while (screen - 2 >= pagesBefore(chapter + 1)) ++chapter;
  const page = screen - 2 - pagesBefore(chapter) + 1, last = kChapters[chapter];
  const keys = { Escape: screen + 1 };
  if (page < last) keys.F1 = screen + 1;
  if (page === 1) keys.F2 = 1; else { keys.F2 = screen - 1; keys.F3 = 1; }
  return { label: `Capítulo ${chapter + 1}, página ${page} de ${last}`, keys };
}

function put(cells, row, column, text) {
  for (let i = 0; i < text.length; ++i) cells[row * 80 + column + i] = text.charCodeAt(i) | (0x04 << 8);
}

const kStandInScans = { Escape: 0x01, Enter: 0x1c, Space: 0x39, KeyA: 0x1e, KeyS: 0x1f, KeyP: 0x19,
                        ControlLeft: 0x1d, ShiftLeft: 0x2a, F10: 0x44 };
for (let n = 1; n <= 9; ++n) kStandInScans[`F${n}`] = 0x3a + n;
export function scanCodeOf(code) { return kStandInScans[code] ?? 0; }

export async function startTarbelo(_bytes, { onFrame, onEnd, setTimer = setTimeout } = {}) {
  const kScans = { 0x3b: 'F1', 0x3c: 'F2', 0x3d: 'F3', 0x3e: 'F4', 0x44: 'F10', 0x01: 'Escape' };
  const run = {
    frame: null, ended: false, exitStatus: 0,
    key({ press = true, scan }) {
      if (!press || run.ended) return;
      const { frame } = run;
      if (frame.screen === 0) return show(1);
      if (frame.screen === 24) return end();
      const target = describe(frame.screen).keys[kScans[scan]];
      if (target !== undefined) show(target);
    },
    restart() { run.ended = false; show(0); },
    cp437() { return 0; },
  };
  function end() { run.ended = true; onEnd?.(0); }
  function show(screen) {
    const { label, keys } = describe(screen);
    const cells = new Uint16Array(2000);
    put(cells, 4, 12, label);
    if (screen === 0) put(cells, 22, 25, 'Revista Electronica Anarquista');
    if (screen === 1) put(cells, 9, 13, '(F1) Editorial');
    if (screen > 1 && screen < 24) put(cells, 20, 8, keys.F1 ? 'F1-Seguir F2-Menú principal' : 'F2-Página anterior F3-Menú principal');
    const offered = Object.fromEntries(Object.keys(keys).map((k) => [k, true]));
    run.frame = { cells, cursor: { row: 1, col: 1, visible: false }, screen, label, keys: offered };
    onFrame?.(run.frame);
    if (screen === 24) setTimer(() => { if (run.frame.screen === 24 && !run.ended) end(); }, 6000);
  }
  show(0);
  return run;
}
