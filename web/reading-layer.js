// SPDX-License-Identifier: GPL-3.0-or-later
// The reading layer: a screen's words as a reader hears them, from the run's reading blocks
// (headings, paragraphs, list items), as real HTML. Assistive technology reads this, not the
// rows; the reading view shows it in place of the picture, and printing prints it.

// One screen's blocks as elements: its first heading an h1 (a screen without one, the menu,
// gets its `place` as the heading when one is given, so that every screen opens with one),
// later ones h2; runs of items one list.
export function readingElements(blocks, place) {
  const elements = [];
  let list = null;
  const add = (tag, text) => {
    const element = document.createElement(tag);
    element.textContent = text;
    return element;
  };
  if (place && !blocks.some((block) => block.kind === 'heading')) elements.push(add('h1', place));
  for (const { kind, text } of blocks) {
    if (kind !== 'item') list = null;
    if (kind === 'heading') {
      elements.push(add(elements.some((e) => e.tagName === 'H1') ? 'h2' : 'h1', text));
    } else if (kind === 'item') {
      if (!list) elements.push((list = document.createElement('ul')));
      list.append(add('li', text));
    } else {
      elements.push(add('p', text));
    }
  }
  return elements;
}

export function makeReadingLayer(box) {
  let shownScreen = -1;
  return {
    // A new screen's words; the same screen again keeps its elements (and the reader's place).
    show(frame) {
      if (frame.screen === shownScreen) return false;
      shownScreen = frame.screen;
      box.replaceChildren(...readingElements(frame.reading, frame.label));
      return true;
    },
  };
}
