// SPDX-License-Identifier: GPL-3.0-or-later
// The status line under the screen, a polite live region: what the run says of itself (the
// end and the offer to read again, the pause, the printer echo), nothing the page guesses.
// Written only when its words change, so that nothing is announced twice.

import { makeButton } from './key-buttons.js';

export const kEndWords = 'Fin de la revista. Pulsa Intro para leerla otra vez.';
export const kErrorEndWords =
  'La revista se ha detenido por un error. Pulsa Intro para leerla otra vez.';
export const kPausedWords = 'En pausa: pulsa una tecla para seguir.';
export const kEchoWords = 'Eco de impresora activado: el texto se irá guardando para imprimirlo.';

export function makeStatusLine(line, readAgain, afterAction) {
  const againButton = makeButton(['Leer otra vez'], readAgain, afterAction);
  let shownWords = null;
  return {
    // state: {paused, printerEcho, ended, exitStatus} as the run reports it.
    show(state) {
      const words = state.ended
        ? state.exitStatus === 1
          ? kErrorEndWords
          : kEndWords
        : state.paused
          ? kPausedWords
          : state.printerEcho
            ? kEchoWords
            : '';
      if (words === shownWords) return;
      shownWords = words;
      if (state.ended) line.replaceChildren(words, ' ', againButton);
      else line.replaceChildren(words);
    },
  };
}
