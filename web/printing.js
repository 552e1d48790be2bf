// SPDX-License-Identifier: GPL-3.0-or-later
// Printing. The printer echo's print dialog prints the reading text of every screen the echo
// wrote while it was on, in order; the browser's own print prints the reading layer of the
// screen shown (see the print rules in page.css). Neither prints frames of box characters.

import { readingElements } from './reading-layer.js';

export function makePrinting(printout, readingOf) {
  const screens = []; // the screens the echo wrote, each once in a row
  return {
    // The echo wrote something of `screen` (its bytes are not needed: the reading text says
    // the same words better).
    echoed(screen) {
      if (screens.at(-1) !== screen) screens.push(screen);
    },
    // Opens the print dialog with what the echo collected, once it is off or the run has ended.
    afterState(state) {
      if (!screens.length || (state.printerEcho && !state.ended)) return;
      printout.replaceChildren(
        ...screens.map((screen) => {
          const section = document.createElement('section');
          section.append(...readingElements(readingOf(screen), ''));
          return section;
        }),
      );
      screens.length = 0;
      document.body.dataset.printing = 'echo';
      window.print();
      delete document.body.dataset.printing;
    },
  };
}
