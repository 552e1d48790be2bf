// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/named_keys.hpp"

#include <optional>

#include "content/catalogue.hpp"
#include "content/content_mistake.hpp"
#include "content/issue.hpp"

namespace tarbelo::content {

namespace {

struct KeyName {
  int function_key;
  std::size_t length;  // of "F1", "F10"
};

// "F" and one or two digits at the start of `text`.
std::optional<KeyName> KeyNameAt(std::string_view text) {
  // The length counts the F and at most two digits. "F10-" gives 10 and 3, while "Fx" stays at 1
  // and gives nothing.
  if (text.size() < 2 || text[0] != 'F') return std::nullopt;
  int number = 0;
  std::size_t length = 1;
  while (length < text.size() && length < 3 && text[length] >= '0' && text[length] <= '9') {
    number = number * 10 + (text[length] - '0');
    ++length;
  }
  if (length == 1) return std::nullopt;
  return KeyName{number, length};
}

void Add(NamedKeys& keys, int function_key, std::string_view meaning) {
  // The array holds five keys: the menu's four chapters and F10. A sixth key or an empty meaning
  // stops the build.
  if (keys.count == keys.keys.size() || meaning.empty()) ContentMistake("a key badly named");
  keys.keys[keys.count++] = {function_key, meaning};
}

// "F1-Seguir F2-Página anterior": a key, a hyphen, and its meaning up to the next key.
void AddHintKeys(NamedKeys& keys, std::string_view hint) {
  // For "F1-Seguir F2-Menú principal": F1 and its hyphen are dropped, and the scan stops at the
  // blank before "F2-", so "Seguir" goes to 1. Then "Menú principal" goes to 2 once the scan
  // reaches the end. A blank not followed by a key and a hyphen stays inside the meaning.
  while (!hint.empty()) {
    const auto key = KeyNameAt(hint);
    if (!key || hint.size() <= key->length || hint[key->length] != '-') {
      ContentMistake("a hint row that names no key");
    }
    hint.remove_prefix(key->length + 1);
    std::size_t end = 0;
    for (; end < hint.size(); ++end) {
      if (hint[end] != ' ') continue;
      const auto next = KeyNameAt(hint.substr(end + 1));
      if (next && hint.substr(end + 1 + next->length).starts_with('-')) break;
    }
    Add(keys, key->function_key, hint.substr(0, end));
    hint.remove_prefix(end == hint.size() ? end : end + 1);
  }
}

// "(F1) Editorial": the key in parentheses, a blank, its meaning.
void AddOptionKey(NamedKeys& keys, std::string_view option) {
  // For "(F10) Salir de Tarbelo Orbenatila" the key name is 3 characters, so ") " sits at 4 and
  // the meaning starts at 6.
  const auto key = option.starts_with('(') ? KeyNameAt(option.substr(1)) : std::nullopt;
  if (!key || option.substr(1 + key->length).substr(0, 2) != ") ") {
    ContentMistake("an option line that names no key");
  }
  Add(keys, key->function_key, option.substr(key->length + 3));
}

}  // namespace

// The menu's keys come in menu order, F1-F4 and then F10, filling all five slots. A page's keys
// come from its hint text, and any other place gives an empty set.
NamedKeys NamedKeysOf(engine::EntryPoint screen) {
  NamedKeys keys;
  if (screen == kMainMenu) {
    for (int chapter = 1; chapter <= kChapterCount; ++chapter) {
      AddOptionKey(keys, ChapterAt(chapter).menu_item);
    }
    AddOptionKey(keys, kExitMenuItem);
    return keys;
  }
  if (const PageLayout* page = PageAt(screen)) {
    AddHintKeys(keys, HintText(HintOf(page->chapter, page->page)));
  }
  return keys;
}

}  // namespace tarbelo::content
