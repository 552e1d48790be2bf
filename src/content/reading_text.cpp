// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/reading_text.hpp"

#include <string_view>

#include "content/catalogue.hpp"
#include "content/cp437_text.hpp"
#include "content/issue.hpp"
#include "content/masthead.hpp"
#include "content/named_keys.hpp"
#include "content/texts/texts.hpp"
#include "screen/number_text.hpp"

namespace tarbelo::content {

namespace {

// Removes only blanks at both ends, keeping those between words.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The first word of a line (code page 437, quotes in place): what ends a word divided on the
// line before.
std::string FirstWord(const BodyLine& line) {
  // A shown line with no blank is one word, since find gives npos and substr takes the rest.
  std::string shown = line.Shown();
  return shown.substr(0, shown.find(' '));
}

// Starts a block; its text follows, then "\n".
std::string& Begin(std::string& text, BlockKind kind) {
  // The block kind's value, as one character, marks where the block starts.
  return text += static_cast<char>(kind);
}

void AddBlock(std::string& text, BlockKind kind, std::string_view utf8) {
  Begin(text, kind).append(utf8).append("\n");
}

// Gathers a page's lines into paragraphs, in code page 437.
class Paragraphs {
 public:
  // Closed paragraphs are appended to the caller's text, which must outlive this object.
  explicit Paragraphs(std::string& text) : text_(text) {}

  // Empty words add nothing and leave a pending join in place. Otherwise a blank separates words,
  // unless the last line divided a word.
  void Add(std::string_view words) {
    if (words.empty()) return;
    if (!paragraph_.empty() && !joined_) paragraph_ += ' ';
    paragraph_ += words;
    joined_ = false;
  }
  // The word at the end goes on on the next line: its hyphen goes, and no blank follows.
  void Divide() {
    if (!paragraph_.empty() && paragraph_.back() == '-') paragraph_.pop_back();
    joined_ = true;
  }
  void Close() {
    // The paragraph is gathered in code page 437 and turned into UTF-8 only when its block is
    // written.
    if (!paragraph_.empty()) AddBlock(text_, BlockKind::Paragraph, Utf8(paragraph_));
    paragraph_.clear();
    joined_ = false;
  }

 private:
  std::string& text_;
  std::string paragraph_;
  bool joined_ = false;
};

void AddPage(std::string& text, int chapter, int page) {
  const Chapter& at = ChapterAt(chapter);
  const auto index = static_cast<std::size_t>(page - 1);
  AddBlock(text, BlockKind::Heading, at.title);
  Begin(text, BlockKind::Paragraph)
      .append("página ")
      .append(screen::Decimal(page).View())
      .append(" de ")
      .append(screen::Decimal(static_cast<int>(at.pages.size())).View())
      .append("\n");

  const PageText lines = at.pages[index];
  // The piece of a word the page before gave whole.
  std::size_t given =
      index > 0 && at.pages[index - 1].back().Divided() ? FirstWord(lines.front()).size() : 0;
  Paragraphs paragraphs(text);
  for (const BodyLine& line : lines) {
    const std::string shown = line.Shown();
    // If the previous page ended with a divided word, it already completed that word with this
    // page's first word, so those bytes are skipped. A previous page ending "revolu-" with this
    // page starting "ción social" adds only "social" here.
    paragraphs.Add(Trimmed(std::string_view(shown).substr(given)));
    given = 0;
    if (line.Divided()) paragraphs.Divide();
    if (line.ClosesParagraph()) paragraphs.Close();
  }
  // A divided last line takes the next page's first word, so the paragraph holds the whole word. A
  // chapter's last page has no next page to take from.
  if (lines.back().Divided() && index + 1 < at.pages.size()) {
    paragraphs.Add(FirstWord(at.pages[index + 1].front()));
  }
  // Closes the paragraph still open at the page's end.
  paragraphs.Close();
}

}  // namespace

// Each known place writes its own blocks. Any other place gives an empty text.
std::string ReadingTextOf(engine::EntryPoint screen) {
  std::string text;
  if (screen == kTitleScreen) {
    Begin(text, BlockKind::Heading)
        .append(kMagazineName[0])
        .append(" ")
        .append(kMagazineName[1])
        .append("\n");
    AddBlock(text, BlockKind::Paragraph, kIssueNumber);
    AddBlock(text, BlockKind::Paragraph, kSubtitle);
  } else if (screen == kMainMenu) {
    Begin(text, BlockKind::Paragraph).append(kMotto[0]).append(" ").append(kMotto[1]).append("\n");
    // The keys are held in a named local because View on a temporary is deleted. Only their
    // meanings become items, without the key names.
    const NamedKeys options = NamedKeysOf(kMainMenu);
    for (const NamedKey& option : options.View()) {
      AddBlock(text, BlockKind::Item, option.meaning);
    }
  } else if (screen == kThanksScreen) {
    AddBlock(text, BlockKind::Heading, kThanksHeading);
    for (const ThanksLine& line : texts::kThanks) {
      AddBlock(text, BlockKind::Paragraph, Utf8(line.Shown()));
    }
  } else if (const PageLayout* page = PageAt(screen)) {
    AddPage(text, page->chapter, page->page);
  }
  return text;
}

}  // namespace tarbelo::content
