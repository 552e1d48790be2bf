// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/reader_place.hpp"

#include <array>
#include <variant>

#include "content/catalogue.hpp"
#include "content/issue.hpp"
#include "content/named_keys.hpp"
#include "screen/number_text.hpp"

namespace tarbelo::web {

namespace {

// The chapter line reads "Capítulo Nº2: Derechos y humanos (Desalambrar Nº3)"; the label keeps
// the name alone, as the reader sees it on the page.
std::string_view ChapterName(int chapter) {
  // Keeps what follows the first colon, drops the blanks that lead it and cuts at the first " (",
  // so a title with neither mark comes back whole; the view points into the chapter's own title.
  std::string_view title = content::ChapterAt(chapter).title;
  if (const auto colon = title.find(':'); colon != std::string_view::npos) {
    title.remove_prefix(colon + 1);
  }
  while (!title.empty() && title.front() == ' ') title.remove_prefix(1);
  if (const auto source = title.find(" ("); source != std::string_view::npos) {
    title = title.substr(0, source);
  }
  return title;
}

// Ties a key trap's slot number to the bit OfferedKeys sets for it and to the name a button shows.
struct KeyBit {
  int slot;
  OfferedKey bit;
  std::string_view name;
};
// The order here is the order of the offered lines; F10 sits in trap slot 10, after F1-F4 in slots
// 1-4.
constexpr std::array<KeyBit, 5> kTrapKeys{{{1, kOffersF1, "F1"},
                                           {2, kOffersF2, "F2"},
                                           {3, kOffersF3, "F3"},
                                           {4, kOffersF4, "F4"},
                                           {10, kOffersF10, "F10"}}};

// Each offer is one line: key name, a tab, its meaning, a newline.
void AddOffer(std::string& offers, std::string_view key, std::string_view meaning) {
  offers.append(key).append("\t").append(meaning).append("\n");
}

}  // namespace

// The title screen, menu and acknowledgements have fixed labels; any other screen must be a page
// of a chapter, and one that is not gets an empty label.
std::string PlaceLabel(engine::EntryPoint screen) {
  if (screen == content::kTitleScreen) return "Portada";
  if (screen == content::kMainMenu) return "Menú principal";
  if (screen == content::kThanksScreen) return "Agradecimientos";
  const content::PageLayout* page = content::PageAt(screen);
  if (page == nullptr) return {};
  const content::PageLayout& at = *page;
  // The page total is the chapter's page count, giving e.g. "página 3 de 8" for the third of eight
  // pages.
  const auto pages = static_cast<int>(content::ChapterAt(at.chapter).pages.size());
  std::string label = "Capítulo ";
  label.append(screen::Decimal(at.chapter).View());
  label.append(": ");
  label.append(ChapterName(at.chapter));
  label.append(", página ");
  label.append(screen::Decimal(at.page).View());
  label.append(" de ");
  label.append(screen::Decimal(pages).View());
  return label;
}

// An F key counts only when its trap is armed and has a target; Escape counts once however many
// key-reading loop steps the screen has.
std::uint32_t OfferedKeys(const engine::ScreenScript& screen, const screen::KeyTraps& traps) {
  std::uint32_t keys = 0;
  for (const KeyBit& key : kTrapKeys) {
    const screen::KeyTrap& trap = traps.Slot(key.slot);
    if (trap.state == screen::TrapState::Armed && trap.target) keys |= key.bit;
  }
  for (const engine::Step& step : screen.steps) {
    if (std::holds_alternative<engine::step::WaitLoop>(step)) keys |= kOffersEscape;
  }
  return keys;
}

std::string Offers(engine::EntryPoint place, const engine::ScreenScript& screen,
                   const screen::KeyTraps& traps, bool ending) {
  std::string offers;
  // Returns before any key is looked at, so an ending run offers nothing even where traps are
  // still armed.
  if (ending) return offers;
  const std::uint32_t working = OfferedKeys(screen, traps);
  const content::NamedKeys named = content::NamedKeysOf(place);
  // Every name entry whose function key matches a working slot adds a line: a key named twice
  // gives two lines, and a working key with no name gives none.
  for (const KeyBit& key : kTrapKeys) {
    if ((working & key.bit) == 0) continue;
    for (const content::NamedKey& name : named.View()) {
      if (name.function_key == key.slot) AddOffer(offers, key.name, name.meaning);
    }
  }
  // The acknowledgements always offer Escape, whether or not a loop step set its bit.
  if (place == content::kThanksScreen) {
    AddOffer(offers, "Escape", "Terminar");
  } else if ((working & kOffersEscape) != 0) {
    AddOffer(offers, "Escape", "Siguiente");
  }
  return offers;
}

}  // namespace tarbelo::web
