// SPDX-License-Identifier: GPL-3.0-or-later
// Picture or reading view. The reading view shows the reading layer in place of the picture
// where the picture's cells would be too small to read (a phone held upright); turned sideways
// the phone shows the picture again. A button switches at any width, and the reader's choice
// holds for the rest of the visit, over any window.

const kChoiceKey = 'tarbelo-view';

function storedChoice() {
  try {
    const choice = sessionStorage.getItem(kChoiceKey);
    return choice === 'reading' || choice === 'picture' ? choice : null;
  } catch {
    return null; // storage refused: the choice lasts as long as the page
  }
}

export function makeViewChoice(button) {
  const body = document.body;
  let chosen = storedChoice();
  let legible = true;
  function apply() {
    const view = chosen ?? (legible ? 'picture' : 'reading');
    body.dataset.cells = legible ? 'legible' : 'small';
    if (body.dataset.view === view) return;
    body.dataset.view = view;
    button.setAttribute('aria-pressed', String(view === 'reading'));
  }
  button.addEventListener('click', () => {
    chosen = body.dataset.view === 'reading' ? 'picture' : 'reading';
    try {
      sessionStorage.setItem(kChoiceKey, chosen);
    } catch {
      /* kept in `chosen` */
    }
    apply();
  });
  return {
    setLegible(isLegible) {
      legible = isLegible;
      apply();
    },
  };
}
